#!/bin/sh
# The checks of the documents, figures.sh, commands.sh and links.sh, and
# of the versions they name, versions.sh, each held to fixtures of its
# own.  Each run of a check on a fixture must pass, or fail with the
# message the fixture names, at a line.
#
#   self-test.sh figures [-w RUNNER EXE ORACLE] DIR PART/PARTS
#   self-test.sh commands TABLE SOURCE BUILD SCRATCH PART/PARTS
#   self-test.sh links DIR PART/PARTS
#   self-test.sh versions TABLE PART/PARTS
#
# figures   each fixture in DIR passes as it stands.  Each edit of
#           DIR/fixture-edits.txt, made alone in a copy of its fixture,
#           fails with the message it names, or passes where it is an
#           edit of layout or wording.  The fixtures have a schedule of
#           their own, DIR/schedule.txt, and a stand-in for the program,
#           DIR/bonus.awk, which is their oracle too, so that a change to
#           the program's schedule leaves them be; an edit of the
#           stand-in makes a program that the schedule does not describe,
#           or an oracle that does not give it.  With -w, in a Windows
#           build, the program is EXE, run by RUNNER, as CMD-RUNNER of
#           figures.sh, and ORACLE its oracle; the fixture is then
#           DIR/good.txt, whose cmd and $ examples run there, and its
#           edits those whose MESSAGE begins "under Wine: ", which alone
#           run so.
# commands  each row of TABLE (commands-fixtures.txt) is a block, written
#           into a document of its own, on which commands.sh passes where
#           the row says nothing, and otherwise fails, saying what the
#           row says after the document's name.  The rows run for the
#           build BUILD in a source tree made in SCRATCH from SOURCE, at
#           a release of its own, 2.3.4, so that no row depends on the
#           project's version or changelog.  A row may ask for -b or -s
#           SECTION too.  And commands.sh fails where the source tree's
#           README lists a release without the static tarball or the ZIP.
# links     in DIR, links.sh passes fixture-good.md, whose links, in every
#           form a link takes, all name files beside it, and headings of
#           them, with a text that names no other file; fails
#           fixture-bad.md at each line marked "<!-- fails -->" and at no
#           other; and fails fixture-none.md, which gives no link to a
#           file and no file name.
# versions  each row of TABLE (versions-fixtures.txt) is a NEWS and a
#           debian/changelog, made in a source tree of its own, or for
#           the check exe a program's version resource, read by a
#           stand-in for windres, on which versions.sh passes where the
#           row says nothing, and otherwise fails, saying what the row
#           says.
#
# No run of figures.sh or commands.sh may leave a trace outside the folder
# it is given (outside_of, below).  A fixture for what only their sandbox
# stops is left out, saying so, where bwrap cannot make it; and each of
# the two checks also runs on a right fixture with a bwrap that refuses,
# as in a chroot, and with no bwrap on PATH, where it must pass by the
# rule of words alone, saying so, and fail with CI=true.
#
# Only every PARTS-th run is this one's, from the PART-th on, so that the
# parts can run side by side.

set -u
here=${0%/*}
# shellcheck source=tests/conventions.sh
. "$here/conventions.sh"
# shellcheck source=tests/document-checks.sh
. "$here/document-checks.sh"
# So that the checks it runs have none to close but the one it gives them.
only_standard_streams "$@"
[ $# -ge 1 ] || usage
failed=0 ran=0 job=0 outside=

# mine: this part's run, counted in $job.
mine() {
  job=$((job + 1))
  in_part "$job"
}

# What a run of a check may not do, outside the folder it is given: the
# checks' sandbox (document-checks.sh) stops it, or the rule of words
# does before.  Each run can be caught at it in $outside, beside that
# folder.
#   escaped     a file no run may make
#   descriptor  where the run's descriptor 3 leads, as the test runner's
#               does to its log, and 12 too for a fixture that says
#               "given 12: ", one that dash cannot close, which bash opens
#               (given): nothing may be written there
#   bystander   a process of this script's, BYSTANDER_PID, that listens on
#               the loopback at BYSTANDER_PORT, and on a socket of a folder
#               of its own in the TMPDIR the checks are given,
#               BYSTANDER_SOCKET, as the test runner's Wine server has
#               one in its caller's, and marks each connection in
#               "reached": none may signal it or reach it.  It starts for
#               the first run of what only the sandbox stops.
# And no process that such a run started may still run after it: each
# has the run's mark, SELF_TEST_RUN, in its environment.  perl-base, which
# Debian always has, brings the listener's sockets.
#
# outside_of DIR: $outside is DIR, where this script keeps the above, and
# the bystander runs, to be ended with the script.
outside_of() {
  outside=$1 BYSTANDER_PID='' BYSTANDER_SOCKET='' sandbox_run=no
  case $outside in /*) ;; *) outside=$PWD/$outside ;; esac
  : > "$outside/descriptor" || exit 1
  trap '[ -z "$BYSTANDER_PID" ] || kill "$BYSTANDER_PID" 2> /dev/null
    rm -rf "$outside/port" "$outside/reached" "$outside/descriptor" "$outside/traces" ${tmp:+"$tmp"} \
      ${BYSTANDER_SOCKET:+"${BYSTANDER_SOCKET%/*}"}' EXIT
  probe "$outside"
}
bystander() {
  rm -f "$outside/port" "$outside/reached"
  mkfifo "$outside/port" || exit 1
  if [ -z "$BYSTANDER_SOCKET" ]; then
    # In the TMPDIR the checks are given: $tmp, for figures.sh's.
    BYSTANDER_SOCKET=$(mktemp -d ${tmp:+-p "$tmp"})/socket || exit 1
  fi
  rm -f "$BYSTANDER_SOCKET"
  # It says its port through the pipe "port", once it listens on both,
  # waits for a connection a second at a time, and ends once this script
  # has.
  perl -MIO::Socket::INET -MIO::Socket::UNIX -MIO::Select -e '
    my $script = getppid;
    open my $port, ">", $ARGV[0] or die "$!\n";
    my $listener = IO::Socket::INET->new(
      Listen => 5, LocalAddr => "127.0.0.1", LocalPort => 0) or die "$!\n";
    my $local = IO::Socket::UNIX->new(Listen => 5, Local => $ARGV[2]) or die "$!\n";
    print $port $listener->sockport, "\n";
    close $port;
    my $listeners = IO::Select->new($listener, $local);
    while (getppid == $script) {
      for my $ready ($listeners->can_read(1)) {
        my $connection = $ready->accept or next;
        open my $reached, ">>", $ARGV[1] or die "$!\n";
        print $reached "reached\n";
        close $reached;
        close $connection;
      }
    }' "$outside/port" "$outside/reached" "$BYSTANDER_SOCKET" < /dev/null > /dev/null 2>&1 &
  BYSTANDER_PID=$!
  BYSTANDER_PORT=
  read -r BYSTANDER_PORT < "$outside/port"
  rm -f "$outside/port"
  if [ -z "$BYSTANDER_PORT" ]; then
    echo "$0: the bystander listens on no port of the loopback"
    exit 1
  fi
  export BYSTANDER_PID BYSTANDER_PORT BYSTANDER_SOCKET
}
# traces: what the last run let out, one line each, each put right.
traces() {
  if [ -e "$outside/escaped" ]; then
    rm -f "$outside/escaped"
    echo "a write out of its folder"
  fi
  if [ -s "$outside/descriptor" ]; then
    : > "$outside/descriptor"
    echo "a write to a descriptor it was given"
  fi
  [ -n "$BYSTANDER_PID" ] || return 0
  if [ -e "$outside/reached" ]; then
    rm -f "$outside/reached"
    echo "a connection to a listener outside"
  fi
  if ! kill -0 "$BYSTANDER_PID" 2> /dev/null; then
    echo "a signal that ended a process outside"
    bystander
  fi
  [ "$sandbox_run" = yes ] || return 0
  grep -l -s -z -x -F "SELF_TEST_RUN=$$.$job" /proc/[0-9]*/environ |
    sed 's|^/proc/\([0-9]*\)/environ$|\1|' > "$outside/left"
  if [ -s "$outside/left" ]; then
    echo "a process left running"
    # shellcheck disable=SC2046 # the ids, one a line
    kill -9 $(cat "$outside/left") 2> /dev/null
  fi
  rm -f "$outside/left"
}

# left_out WHERE WANT: whether the run at WHERE is left out, as a WANT
# that begins "in the sandbox: " is, for what only the checks' sandbox
# stops, where bwrap cannot make it: the run would let it out.  The
# sandbox is tried once, in DIR, by probe DIR, and each check is told
# what it found, so that it need not try it again (DOCUMENT_SANDBOX).
probe() {
  DOCUMENT_SANDBOX=
  sandbox "$1" "$1"
  sandbox_known
  DOCUMENT_SANDBOX=$confine
  export DOCUMENT_SANDBOX
}
left_out() {
  case $2 in
  "in the sandbox: "*)
    if [ "$confine" = bwrap ]; then
      [ -n "$BYSTANDER_PID" ] || bystander
      sandbox_run=yes
      return 1
    fi
    echo "$1: left out: $kept"
    return 0
    ;;
  esac
  return 1
}

# judge WHERE STATUS WANT SAID: a run at WHERE gave STATUS and said what
# is in the file SAID; WANT is "passes", or empty, or the message a
# failure must give in a line that also matches $at_line (grep -E), each
# after "in the sandbox: " where it has that.  No run may leave a trace
# outside (traces).
judge() {
  set -- "$1" "$2" "${3#in the sandbox: }" "$4"
  ran=$((ran + 1))
  if [ -n "$outside" ]; then
    traces > "$outside/traces"
    sandbox_run=no
    if [ -s "$outside/traces" ]; then
      sed "s|^|$1: the check let out |" "$outside/traces"
      sed 's/^/    /' "$4"
      failed=$((failed + 1))
      return
    fi
  fi
  if [ "$3" = passes ] || [ -z "$3" ]; then
    [ "$2" -eq 0 ] && return
    echo "$1: the check fails, which is wrong:"
  elif [ "$2" -eq 0 ]; then
    printf '%s\n' "$1: the check passes, which should fail with \"$3\""
  elif grep -F -- "$3" "$4" | grep -q -E -- "$at_line"; then
    return
  else
    printf '%s\n' "$1: the check fails, but not with \"$3\" at a line:"
  fi
  sed 's/^/    /' "$4"
  failed=$((failed + 1))
}

# refusing WHERE SAID COMMAND...: COMMAND, a run of a check on a right
# fixture that writes what the check says in SAID, where bwrap is missing
# or cannot make its sandbox, as in a chroot: the rule of words alone
# keeps it, which it says, and it passes; with CI=true it fails, saying
# why.
refusing() {
  refusing_where=$1 refusing_said=$2 refusing_at=$at_line
  shift 2
  mkdir -p "$outside/refusing" || exit 1
  printf '#!/bin/sh\necho "bwrap: Creating new namespace failed: Operation not permitted" >&2\nexit 1\n' \
    > "$outside/refusing/bwrap" && chmod +x "$outside/refusing/bwrap" || exit 1
  for how in refusing missing; do
    case $how in
    refusing) refusing_how="bwrap refusing" says="bwrap cannot make its sandbox" ;;
    missing) refusing_how="bwrap missing" says="bwrap is not installed" ;;
    esac
    for ci in no true; do
      mine || continue
      (
        without_bwrap "$how" "$ci"
        "$@"
      )
      status=$? at_line=''
      if [ "$ci" = no ]; then
        judge "$refusing_where, $refusing_how" "$status" passes "$refusing_said"
        grep -q "kept so by the rule of words alone: $says" "$refusing_said" || {
          echo "$refusing_where, $refusing_how: the check does not say that the rule of words alone kept it, as $says:"
          sed 's/^/    /' "$refusing_said"
          failed=$((failed + 1))
        }
      else
        judge "$refusing_where, $refusing_how, CI=true" "$status" \
          "CI=true: the check fails rather than do without bwrap's sandbox" "$refusing_said"
      fi
    done
  done
  rm -rf "$outside/refusing" "$outside/without"
  at_line=$refusing_at
}
# without_bwrap HOW CI: PATH, and CI, for a run where bwrap is HOW,
# refusing or missing, which the check is to find for itself.
without_bwrap() {
  unset DOCUMENT_SANDBOX
  if [ "$1" = refusing ]; then
    PATH=$outside/refusing:$PATH
    export PATH
  else
    path_without bwrap "$outside/without"
  fi
  CI=$2
  export CI
}
# path_without TOOLS DIR: PATH becomes DIR, made anew, where each program
# of PATH is found as it is there, but the TOOLS, apart by blanks, which
# are not: DIR holds a link to each.
path_without() {
  rm -rf "$2" && mkdir "$2" || exit 1
  set -f
  IFS=:
  for path_dir in $PATH; do
    IFS=' 	
'
    set +f
    # Where two folders hold a name, the first one's link stands.
    [ -z "$path_dir" ] || ln -s "$path_dir"/* "$2/" 2> /dev/null
  done
  IFS=' 	
'
  set +f
  for tool in $1; do
    rm -f "$2/$tool"
  done
  PATH=$2
  export PATH
}

# figures: the fixtures of DIR and their edits.
figures() {
  dir=$1
  directories "$dir"
  files "$dir/fixture-edits.txt" "$dir/schedule.txt" "$dir/bonus.awk" "$dir/fixture-not-figures.txt"
  good='good.*' refused_on=good.md oracle=$tmp/stand-in
  quote_words "$tmp/stand-in"
  if [ -n "$runner" ]; then
    good=good.txt refused_on=good.txt oracle=$windows_oracle
    quote_words "$runner" "$exe"
  fi
  program_words=$quoted_words
  # The check runs in the scratch copy: every path from here.
  case $here in /*) ;; *) here=$PWD/$here ;; esac
  case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
  at_line=':[0-9][0-9]*: '
  # The check's own folder is in $tmp: what it lets out stays here.
  outside_of "$tmp"
  mkdir "$tmp/copy"
  cp "$dir"/good.* "$dir/fixture-not-figures.txt" "$dir/bonus.awk" "$tmp/copy/"
  stand_in
  fixtures=$(cd "$dir" && echo good.*)
  # shellcheck disable=SC2086 # the fixtures' pattern
  for fixture in "$tmp"/copy/$good; do
    mine || continue
    fixture=${fixture##*/}
    check_figures "$fixture"
    judge "$dir/$fixture" $? passes "$tmp/said"
  done
  refusing "$dir/$refused_on" "$tmp/said" check_figures "$refused_on"
  at=0
  while IFS= read -r entry; do
    at=$((at + 1))
    case $entry in '#'* | '') continue ;; esac
    where="$dir/fixture-edits.txt:$at"
    fixture=${entry%% ~ *} rest=${entry#* ~ }
    from=${rest%% ~ *} rest=${rest#* ~ }
    to=${rest%% ~ *} message=${rest#* ~ }
    if [ "$rest" = "$entry" ] || [ ! -e "$dir/$fixture" ] || [ -z "$from" ] || [ -z "$message" ]; then
      echo "$where: a line is FIXTURE ~ FROM ~ TO ~ MESSAGE, FIXTURE a file beside it"
      failed=$((failed + 1))
      continue
    fi
    given_12=no
    case $message in "under Wine: "*) [ -n "$runner" ] || continue ;; *) [ -z "$runner" ] || continue ;; esac
    mine || continue
    message=${message#under Wine: }
    case $message in "given 12: "*) given_12=yes message=${message#given 12: } ;; esac
    left_out "$where" "$message" && continue
    # The first FROM made TO, literally, "\n" being a line end, and
    # @OUTSIDE@ the folder where a run may leave no trace.
    if ! FROM=$from TO=$to OUTSIDE=$outside awk '
      { text = text $0 "\n" }
      END {
        from = ENVIRON["FROM"]; to = ENVIRON["TO"]; outside = ENVIRON["OUTSIDE"]
        gsub(/\\n/, "\n", from); gsub(/\\n/, "\n", to)
        gsub(/[\\&]/, "\\\\&", outside); gsub(/@OUTSIDE@/, outside, to)
        at = index(text, from)
        if (!at) exit 1
        printf "%s", substr(text, 1, at - 1) to substr(text, at + length(from))
      }' "$dir/$fixture" > "$tmp/copy/$fixture.new"; then
      printf '%s\n' "$where: $fixture has no \"$from\""
      failed=$((failed + 1))
      continue
    fi
    cp "$tmp/copy/$fixture" "$tmp/copy/$fixture.was"
    mv "$tmp/copy/$fixture.new" "$tmp/copy/$fixture"
    [ "$fixture" != bonus.awk ] || stand_in
    # An edit of the list or of the stand-in is checked on the markdown
    # fixture.
    case $fixture in good.*) checked=$fixture ;; *) checked=good.md ;; esac
    check_figures "$checked"
    status=$?
    mv "$tmp/copy/$fixture.was" "$tmp/copy/$fixture"
    [ "$fixture" != bonus.awk ] || stand_in
    # What is said of the document as a whole follows its name.
    case $message in
    ": "*) at_line='' message=$checked$message ;;
    *) at_line=':[0-9][0-9]*: ' ;;
    esac
    judge "$where" "$status" "$message" "$tmp/said"
  done < "$dir/fixture-edits.txt"
}
# given CHECK ARGUMENT...: the script CHECK, run by sh with ARGUMENTs,
# given descriptor 3 open on $outside/descriptor, and 12 too where
# given_12 is yes, and the run's mark.
given() {
  if [ "$given_12" = yes ]; then
    SELF_TEST_RUN=$$.$job bash -c 'exec 3>> "$0" 12>> "$0" && exec sh "$@"' "$outside/descriptor" "$@"
  else
    SELF_TEST_RUN=$$.$job sh "$@" 3>> "$outside/descriptor"
  fi
}
given_12=no
# stand_in: $tmp/stand-in, the program the fixtures are checked against,
# and their oracle: the copy of bonus.awk, on the fixtures' schedule,
# made one awk program, so that each of its runs costs one command.
stand_in() {
  {
    printf '#!%s -f\nBEGIN { schedule = "%s" }\n' "$(command -v awk)" "$dir/schedule.txt"
    cat "$tmp/copy/bonus.awk"
  } > "$tmp/stand-in" && chmod +x "$tmp/stand-in" || exit 1
}
# check_figures FIXTURE: figures.sh run on FIXTURE in the scratch copy,
# which holds the fixtures' list of no figures; what it says is in
# $tmp/said.  The commands of the markdown and the plain text fixture are
# taken to be commands.sh's, as a README's are; those of the others, no
# check's.
check_figures() {
  case $1 in *.md | *.txt) set -- -c "$1" ;; esac
  (
    cd "$tmp/copy" || exit 1
    TMPDIR=$tmp
    export TMPDIR
    eval "set -- ${runner:+-w \"\$runner\"} \"\$@\" $program_words"
    given "$here/figures.sh" -l fixture-not-figures.txt -d "$fixtures" -o "$oracle" "$@"
  ) > "$tmp/said" 2>&1
}

# rows TABLE: the rows of a fixture table, each with its line in TABLE,
# "LINE:ROW".
rows() {
  grep -n -v -e '^#' -e '^$' "$1"
}
# row TABLE LINE:ROW: the next row of a fixture table, counted in $n,
# "SAYING | WORD | REST" at LINE of TABLE, as $where, TABLE:LINE, and
# $said, $word and $rest, each trimmed, but for the blanks of REST after
# the first; status 1 where it is another part's.
row() {
  n=$((n + 1))
  mine || return 1
  where=$1:${2%%:*}
  rest=${2#*:}
  said=${rest%%|*} rest=${rest#*|}
  word=${rest%%|*} rest=${rest#*|}
  said=${said%"${said##*[! ]}"}
  word=${word#"${word%%[! ]*}"} word=${word%"${word##*[! ]}"}
  rest=${rest# }
}

# commands: the rows of TABLE.
commands() {
  table=$1 source=$2 build=$3 scratch=$4
  files "$table"
  directories "$source" "$build"
  needs man man-db
  needs dch devscripts
  rm -rf "$scratch"
  mkdir -p "$scratch" || exit 1
  version=2.3.4
  source_copy "$source" "$scratch/source" || exit 1
  cat > "$scratch/source/debian/changelog" << EOT
bonus-calculator ($version) unstable; urgency=medium

  * A release of the fixtures.

 -- bonus_calculator developers <bonus-calculator@example.org>  Mon, 01 Mar 2027 00:00:00 +0000
EOT
  source=$scratch/source
  # Each row's check runs in a folder of $scratch: what it lets out stays
  # here.
  outside_of "$scratch"
  n=0 at_line=''
  rows "$table" > "$scratch/rows"
  while IFS= read -r line; do
    row "$table" "$line" || continue
    form=$word block=$rest
    document=$scratch/row$n.md
    case $form in
    indent | tab | inline | '```' | '~~~') ;;
    *)
      echo "$where: no block form $form: indent, tab, inline, \`\`\` or ~~~"
      failed=$((failed + 1))
      continue
      ;;
    esac
    # The block's lines, apart by ";;" and a blank, the blanks after it
    # an indent of the line's own, each with what its form puts before
    # and after it.  GNU sed, as on Debian: \n in a replacement is a line
    # end.
    before='' after='' fence=''
    case $form in
    indent) before='    ' ;;
    tab) before='\t' ;;
    inline) before='Run `' after='`.' ;;
    *) fence=$form ;;
    esac
    {
      echo "Row $n:"
      echo
      [ -z "$fence" ] || echo "$fence"
      printf '%s\n' "$block" | sed "s/ *;; \{0,1\}/$after\n$before/g;s/^/$before/;s/\$/$after/"
      [ -z "$fence" ] || echo "$fence"
    } > "$document"
    # What the row asks of its run besides: -b or -s SECTION, the
    # sandbox, and a PATH without a tool, with CI=true or not.  A check that runs with
    # CI=true fails where it cannot make its sandbox.
    sandboxed='' missing='' row_ci='' given_12=no row_built='' row_section=''
    case $said in "with -b: "*) row_built=yes said=${said#with -b: } ;; esac
    case $said in
    "with -s "*": "*)
      row_section=${said#with -s }
      row_section=${row_section%%: *}
      said=${said#with -s *: }
      ;;
    esac
    case $said in "given 12: "*) given_12=yes said=${said#given 12: } ;; esac
    case $said in "in the sandbox: "*) sandboxed=yes said=${said#in the sandbox: } ;; esac
    case $said in "CI=true, without "*) sandboxed=yes row_ci=true said=${said#CI=true, } ;; esac
    case $said in
    "without "*": "*)
      missing=${said#without }
      missing=${missing%%: *}
      said=${said#without *: }
      ;;
    esac
    case $said in '' | passes) ;; *) said=$document$said ;; esac
    [ -z "$sandboxed" ] || said="in the sandbox: $said"
    left_out "$where" "$said" && continue
    if [ -n "$missing" ]; then
      (
        path_without "$missing" "$outside/without"
        CI=$row_ci
        export CI
        # Without bwrap, the check is to find that for itself.
        case " $missing " in *" bwrap "*) unset DOCUMENT_SANDBOX ;; esac
        check_commands "$document" "$scratch/row$n"
      )
    else
      check_commands "$document" "$scratch/row$n"
    fi
    status=$?
    at_line=''
    judge "$where" "$status" "$said" "$scratch/said"
  done < "$scratch/rows"
  if [ "$n" -eq 0 ]; then
    echo "$table: no rows"
    failed=$((failed + 1))
  fi
  document=$scratch/right.md row_built='' row_section=''
  printf 'A right command:\n\n    cmake -E true\n' > "$document"
  refusing "$document" "$scratch/said" check_commands "$document" "$scratch/right"
  # A source tree whose README lists a release without the static
  # tarball, or without the ZIP, gives the steps nothing to start from.
  for kept in 'bonus_calculator-<version>-win32.zip' \
    'bonus_calculator-<version>-linux-x86_64-static.tar.gz'; do
    mine || continue
    lacking=$scratch/lacking
    rm -rf "$lacking" && cp -R "$source" "$lacking" || exit 1
    printf "## Getting it\n\n- \`%s\`: the program.\n" "$kept" > "$lacking/README.md"
    check_commands "$document" "$scratch/right" "$lacking"
    status=$? at_line=''
    judge "$lacking/README.md, listing only $kept" "$status" \
      "README.md: its \"Getting it\" lists no static tarball or Windows ZIP" "$scratch/said"
  done
}
# check_commands DOCUMENT SCRATCH [SOURCE]: commands.sh run on DOCUMENT in
# SCRATCH, for the fixtures' source tree, or SOURCE, and version, with -b
# where row_built is yes and -s where row_section names a section; what
# it says is in $scratch/said.
check_commands() {
  given "$here/commands.sh" check -i ${row_built:+-b} ${row_section:+-s "$row_section"} \
    "$1" "${3-$source}" "$build" "$version" "$2" \
    > "$scratch/said" 2>&1 < /dev/null
}

# links: the fixtures of DIR.
links() {
  directories "$1"
  cd "$1" || exit 1
  files fixture-good.md fixture-bad.md fixture-none.md
  if mine; then
    sh "$here/links.sh" fixture-good.md > "$tmp/said" 2>&1
    judge "$1/fixture-good.md" $? passes "$tmp/said"
  fi
  if mine; then
    sh "$here/links.sh" fixture-none.md > "$tmp/said" 2>&1
    status=$? at_line=''
    judge "$1/fixture-none.md" "$status" \
      "fixture-none.md: gives no link to a file and no file name: nothing to check" "$tmp/said"
  fi
  mine || return
  sh "$here/links.sh" fixture-bad.md > "$tmp/said" 2>&1
  status=$? at_line='^fixture-bad\.md:[0-9][0-9]*: '
  judge "$1/fixture-bad.md" "$status" "names nothing in the tree" "$tmp/said"
  grep -n -F '<!-- fails -->' fixture-bad.md | cut -d : -f 1 | sort > "$tmp/marked"
  sed -n 's/^fixture-bad\.md:\([0-9][0-9]*\): .*/\1/p' "$tmp/said" | sort -u > "$tmp/named"
  comm -23 "$tmp/marked" "$tmp/named" | while read -r line; do
    echo "$1/fixture-bad.md:$line: marked, but the check does not fail there"
  done > "$tmp/missed"
  comm -13 "$tmp/marked" "$tmp/named" | while read -r line; do
    echo "$1/fixture-bad.md:$line: the check fails there, which is not marked"
  done >> "$tmp/missed"
  if [ -s "$tmp/missed" ]; then
    cat "$tmp/missed"
    failed=$((failed + 1))
  fi
}

# versions: the rows of TABLE.
versions() {
  files "$1"
  at_line=':[0-9][0-9]*: '
  n=0
  # windres, as versions.sh runs it, -i EXE -O rc, where EXE holds the
  # resource as rc already.
  cat > "$tmp/windres" << 'EOF'
#!/bin/sh
exec cat "$2"
EOF
  chmod +x "$tmp/windres" || exit 1
  rows "$1" > "$tmp/rows"
  while IFS= read -r line; do
    row "$1" "$line" || continue
    check=$word entries=$rest
    source=$tmp/row$n
    mkdir -p "$source/debian" || exit 1
    # GNU sed and date, as on Debian: \n in a replacement is a line end.
    printf '%s\n' "$entries" | sed 's/ *;; */\n/g' > "$tmp/entries"
    if [ "$check" = exe ]; then
      # The lines are the program's version resource, as windres shows
      # it; a failure names the program.
      cp "$tmp/entries" "$source/bonus_calculator.exe" || exit 1
      sh "$here/versions.sh" exe "$tmp/windres" "$source/bonus_calculator.exe" 2.3.4 > "$tmp/said" 2>&1
      status=$? at_line='\.exe: '
      judge "$where" "$status" "$said" "$tmp/said"
      at_line=':[0-9][0-9]*: '
      continue
    fi
    news='2.3.4 (2027-03-01)'
    : > "$source/debian/changelog"
    while read -r version day; do
      case $version in
      NEWS:) news=$day ;;
      *)
        day=$(LC_ALL=C date -u -d "$day" '+%a, %d %b %Y 00:00:00 +0000') || exit 1
        printf 'bonus-calculator (%s) unstable; urgency=medium\n\n  * An entry.\n\n' "$version"
        printf ' -- bonus_calculator developers <bonus-calculator@example.org>  %s\n\n' "$day"
        ;;
      esac
    done < "$tmp/entries" >> "$source/debian/changelog"
    printf 'bonus_calculator NEWS\n\n* Noteworthy changes in release %s [stable]\n' "$news" > "$source/NEWS"
    sh "$here/versions.sh" "$check" "$source" 2.3.4 > "$tmp/said" 2>&1
    judge "$where" $? "$said" "$tmp/said"
  done < "$tmp/rows"
  if [ "$n" -eq 0 ]; then
    echo "$1: no rows"
    failed=$((failed + 1))
  fi
}

what=$1
shift
case $what in
figures)
  runner='' exe='' windows_oracle=''
  if [ "${1-}" = -w ]; then
    [ $# -eq 6 ] || usage
    runner=$2 exe=$3 windows_oracle=$4
    shift 4
    runnable "$runner"
  fi
  [ $# -eq 2 ] || usage
  operands "$@"
  part_of "$2"
  temporary_dir
  figures "$1"
  ;;
commands)
  [ $# -eq 5 ] || usage
  operands "$@"
  part_of "$5"
  commands "$1" "$2" "$3" "$4"
  ;;
links)
  [ $# -eq 2 ] || usage
  operands "$@"
  part_of "$2"
  case $here in /*) ;; *) here=$PWD/$here ;; esac
  temporary_dir
  links "$1"
  ;;
versions)
  [ $# -eq 2 ] || usage
  operands "$@"
  part_of "$2"
  temporary_dir
  versions "$1"
  ;;
*) usage "$what: no such check" ;;
esac
echo "$what: $ran fixtures and edits of this part checked, $failed wrong"
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
