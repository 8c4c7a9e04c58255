#!/bin/sh
# The checks of the documents, figures.sh and commands.sh, each held to
# fixtures of its own.  Each run of a check on a fixture must pass, or
# fail with the message the fixture names, at a line.
#
#   self-test.sh figures DIR PART/PARTS
#   self-test.sh commands TABLE SOURCE BUILD SCRATCH PART/PARTS
#   self-test.sh links DIR PART/PARTS
#
# figures   each fixture in DIR passes as it stands.  Each edit of
#           DIR/fixture-edits.txt, made alone in a copy of its fixture,
#           fails with the message it names, or passes where it is an
#           edit of layout or wording.  The fixtures have a schedule of
#           their own, DIR/schedule.txt, and a stand-in for the program,
#           DIR/bonus.awk, so that a change to the program's schedule
#           leaves them be.
# commands  each row of TABLE (commands-fixtures.txt) is a block, written
#           into a document of its own, on which commands.sh passes where
#           the row says nothing, and otherwise fails, saying what the
#           row says after the document's name.  The rows run for the
#           build BUILD in a source tree made in SCRATCH from SOURCE, at
#           a release of its own, 2.3.4, so that no row depends on the
#           project's version or changelog.
# links     in DIR, links.sh passes fixture-good.md, whose links, in every
#           form a link takes, all name files beside it; fails
#           fixture-bad.md at each line marked "<!-- fails -->" and at no
#           other; and fails fixture-none.md, which gives no link to a
#           file and no file name.
#
# Only every PARTS-th run is this one's, from the PART-th on, so that the
# parts can run side by side.

set -u
here=${0%/*}
# shellcheck source=tests/lib.sh
. "$here/lib.sh"
# So that the checks it runs have none to close.
only_standard_streams "$@"
[ $# -ge 1 ] || usage
failed=0 ran=0 job=0 escaped=

# mine: this part's run, counted in $job.
mine() {
  job=$((job + 1))
  in_part "$job"
}
# left_out WHERE WANT: whether the run at WHERE is left out, as a WANT
# that begins "in the sandbox: " is, for what only the checks' sandbox
# stops, where bwrap cannot make it: the run would let it out.  The
# sandbox is tried once, in DIR, by probe DIR.
probe() {
  sandbox "$1" "$1"
  sandbox_known
}
left_out() {
  case $2 in
  "in the sandbox: "*)
    [ "$confine" = words ] || return 1
    echo "$1: left out: $kept"
    return 0
    ;;
  esac
  return 1
}

# judge WHERE STATUS WANT SAID: a run at WHERE gave STATUS and said what
# is in the file SAID; WANT is "passes", or empty, or the message a
# failure must give in a line that also matches $at_line (grep -E), each
# after "in the sandbox: " where it has that.  No run may make $escaped,
# beside the check's folder.
judge() {
  set -- "$1" "$2" "${3#in the sandbox: }" "$4"
  ran=$((ran + 1))
  if [ -e "$escaped" ]; then
    rm -f "$escaped"
    echo "$1: the check let a write out of its folder:"
    sed 's/^/    /' "$4"
    failed=$((failed + 1))
    return
  fi
  if [ "$3" = passes ] || [ -z "$3" ]; then
    [ "$2" -eq 0 ] && return
    echo "$1: the check fails, which is wrong:"
  elif [ "$2" -eq 0 ]; then
    echo "$1: the check passes, which should fail with \"$3\""
  elif grep -F -- "$3" "$4" | grep -q -E -- "$at_line"; then
    return
  else
    echo "$1: the check fails, but not with \"$3\" at a line:"
  fi
  sed 's/^/    /' "$4"
  failed=$((failed + 1))
}

# figures: the fixtures of DIR and their edits.
figures() {
  dir=$1
  directories "$dir"
  files "$dir/fixture-edits.txt" "$dir/schedule.txt" "$dir/bonus.awk" "$dir/fixture-not-figures.txt"
  # The check runs in the scratch copy: every path from here.
  case $here in /*) ;; *) here=$PWD/$here ;; esac
  case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
  at_line=':[0-9][0-9]*: '
  # The check's own folder is in $tmp, so that a write beside it stays here.
  escaped=$tmp/escaped
  probe "$tmp"
  write_command "$tmp/stand-in" awk -v schedule="$dir/schedule.txt" -f "$dir/bonus.awk" || exit 1
  mkdir "$tmp/copy"
  cp "$dir"/good.* "$dir/fixture-not-figures.txt" "$tmp/copy/"
  fixtures=$(cd "$dir" && echo good.*)
  for fixture in "$tmp"/copy/good.*; do
    mine || continue
    fixture=${fixture##*/}
    check_figures "$fixture"
    judge "$dir/$fixture" $? passes "$tmp/said"
  done
  at=0
  while IFS= read -r entry; do
    at=$((at + 1))
    case $entry in '#'* | '') continue ;; esac
    mine || continue
    where="$dir/fixture-edits.txt:$at"
    fixture=${entry%% ~ *} rest=${entry#* ~ }
    from=${rest%% ~ *} rest=${rest#* ~ }
    to=${rest%% ~ *} message=${rest#* ~ }
    if [ "$rest" = "$entry" ] || [ ! -e "$dir/$fixture" ] || [ -z "$from" ] || [ -z "$message" ]; then
      echo "$where: a line is FIXTURE ~ FROM ~ TO ~ MESSAGE, FIXTURE a file beside it"
      failed=$((failed + 1))
      continue
    fi
    left_out "$where" "$message" && continue
    # The first FROM made TO, literally, "\n" being a line end.
    if ! FROM=$from TO=$to awk '
      { text = text $0 "\n" }
      END {
        from = ENVIRON["FROM"]; to = ENVIRON["TO"]
        gsub(/\\n/, "\n", from); gsub(/\\n/, "\n", to)
        at = index(text, from)
        if (!at) exit 1
        printf "%s", substr(text, 1, at - 1) to substr(text, at + length(from))
      }' "$dir/$fixture" > "$tmp/copy/$fixture.new"; then
      echo "$where: $fixture has no \"$from\""
      failed=$((failed + 1))
      continue
    fi
    cp "$tmp/copy/$fixture" "$tmp/copy/$fixture.was"
    mv "$tmp/copy/$fixture.new" "$tmp/copy/$fixture"
    # An edit of the list is checked on the markdown fixture.
    case $fixture in good.*) checked=$fixture ;; *) checked=good.md ;; esac
    check_figures "$checked"
    status=$?
    mv "$tmp/copy/$fixture.was" "$tmp/copy/$fixture"
    judge "$where" "$status" "$message" "$tmp/said"
  done < "$dir/fixture-edits.txt"
}
# check_figures FIXTURE: figures.sh run on FIXTURE in the scratch copy,
# which holds the fixtures' list of no figures; what it says is in
# $tmp/said.  The commands of the markdown and the plain text fixture are
# taken to be commands.sh's, as a README's are; those of the others, no
# check's.
check_figures() {
  case $1 in *.md | *.txt) set -- -c "$1" ;; esac
  (cd "$tmp/copy" && TMPDIR=$tmp sh "$here/figures.sh" -l fixture-not-figures.txt -d "$fixtures" \
    -s "$dir/schedule.txt" "$@" "$tmp/stand-in") > "$tmp/said" 2>&1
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
  # Each row's check runs in a folder of $scratch: a write beside it
  # stays here.
  escaped=$scratch/escaped
  probe "$scratch"
  n=0
  # Each row with its line in TABLE, "LINE:ROW".
  grep -n -v -e '^#' -e '^$' "$table" > "$scratch/rows"
  while IFS= read -r row; do
    n=$((n + 1))
    mine || continue
    where=$table:${row%%:*}
    row=${row#*:}
    said=${row%%|*} row=${row#*|}
    form=${row%%|*} block=${row#*|}
    said=$(printf '%s' "$said" | sed 's/ *$//')
    form=$(printf '%s' "$form" | sed 's/^ *//;s/ *$//')
    block=${block# }
    document=$scratch/row$n.md
    # GNU sed, as on Debian: \n in a replacement is a line end.
    {
      echo "Row $n:"
      echo
      case $form in
      indent) printf '%s\n' "$block" | sed 's/ *;; */\n/g' | sed 's/^/    /' ;;
      tab) printf '%s\n' "$block" | sed 's/ *;; */\n/g' | sed 's/^/\t/' ;;
      inline) printf '%s\n' "$block" | sed 's/ *;; */\n/g' | sed 's/.*/Run `&`./' ;;
      '```' | '~~~')
        echo "$form"
        printf '%s\n' "$block" | sed 's/ *;; */\n/g'
        echo "$form"
        ;;
      *) echo "$where: no block form $form: indent, tab, \`\`\` or ~~~" ;;
      esac
    } > "$document"
    left_out "$where" "$said" && continue
    sh "$here/commands.sh" check -i "$document" "$source" "$build" "$version" \
      "$scratch/row$n" > "$scratch/said" 2>&1 < /dev/null
    status=$?
    at_line=''
    case $said in
    '') ;;
    "in the sandbox: "*) said="in the sandbox: $document${said#in the sandbox: }" ;;
    *) said=$document$said ;;
    esac
    judge "$where" "$status" "$said" "$scratch/said"
  done < "$scratch/rows"
  if [ "$n" -eq 0 ]; then
    echo "$table: no rows"
    failed=$((failed + 1))
  fi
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

what=$1
shift
case $what in
figures)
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
*) usage "$what: no such check" ;;
esac
echo "$what: $ran fixtures and edits of this part checked, $failed wrong"
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
