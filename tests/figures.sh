#!/bin/sh
# Every number a document shows, checked against the program.
#
#   figures.sh [-v] [-c] [-w CMD-RUNNER] [-l LIST] [-d DOCUMENTS]
#              -o ORACLE DOCUMENT PROGRAM...
#
# The rule.  A number, written in digits or as a word (one, first,
# half), stands in one of three places:
#
# 1. An example: in a block, a prompt, a command and what it shows.  It
#    runs, and must show what the document shows.  A block is what the
#    document's format renders as one (document-reader.awk): in markdown
#    and plain text, lines indented by four blanks or a tab after a blank
#    line, and in markdown also lines between fences of ``` or ~~~; in a
#    manual page, .EX to .EE and .nf to .fi.  A line that shows a prompt
#    anywhere else is read as prose, and fails.
# 2. A table of figures: the schedule, whose first column is Amounts, or
#    a worked table, whose first column is Amount.  The schedule is
#    rendered from the oracle, whole, in the columns the table names, and
#    so is each row of a worked table from its amount; the document's
#    cells must read the same, and the program must pay the bonus the
#    worked table shows.
# 3. Anywhere else, in a sentence, a heading or a line of a block that is
#    no example, a number is no figure of the program, such as a version,
#    and its sentence, joined onto one line, is listed in LIST
#    (tests/not-figures.txt) with the reason.
#
# Any other number fails, naming its line.  Every line of a block is
# taken by one check: an example's by this one, a command's, before the
# first prompt of its block, by commands.sh, which, with -c, checks
# DOCUMENT's commands; without -c, a command in a block fails, for no
# check takes it.  An example that cannot hold
# on Windows carries the comment "unchecked on windows: WHY" before it
# (in <!-- --> or .\"); no example can be left out where it runs.
#
# DOCUMENT is named as a failure names it, and its name tells its format
# (read_document in document-checks.sh); of a Debian control file, its
# Description is read.  PROGRAM is the program, behind an emulator if
# need be, and ORACLE exact-bonus, which runs behind the same and gives
# the schedule (ORACLE schedule).  DOCUMENTS, blank-separated, are all
# those checked, one of which each entry of LIST must name.  With -v,
# every number is listed with where it stands.
#
# The prompts of an example, and where its commands run: all of a block
# in order, in one scratch directory of its own, where the program is
# also bin/bonus_calculator, as in the folder an archive unpacks to, and
# build/default/bonus_calculator, as in a built source tree.  An example
# after "$ " that names a path outside it, but for /dev/null and its
# kin, fails before it runs; and where bwrap can make its sandbox, it
# runs in it, with the examples after it in its block, where no file but
# those of the examples' folders can be written and what it starts ends
# with it (run_examples; document-checks.sh says what the sandbox keeps,
# and what not).  In a Windows build, where the program runs under Wine,
# it runs so too, with a Wine server of its own (cmd_prefix).
#   "$ "         sh, with a bonus_calculator on PATH that runs PROGRAM;
#                "> " goes on with a command.
#   "C:\...> "   Windows' cmd, with bonus_calculator.exe in the directory,
#                as CMD-RUNNER cmd /c LINE: only with -w, in a Windows
#                build; elsewhere left out.  It runs in a Wine prefix of
#                the check's own, in the sandbox where there is one, where
#                drive D: is the examples' folders and no drive maps the
#                machine's root; a path that names a drive, the root of
#                one, a device, "..", a variable or start's /unix fails
#                before it runs.
#   "PS> "       PowerShell, which does not run here, in three forms:
#                  V | PROG
#                  Set-Content FILE V1, V2, ...
#                  Get-Content FILE | ForEach-Object { "$_ " + ($_ | PROG) }
#                PROG being bonus_calculator, with or without .\ and
#                .exe; ">> " goes on with a line.  What PowerShell pipes
#                is text, each line ending in CR LF, with a UTF-8
#                byte-order mark first where $OutputEncoding says so:
#                each piping runs with the mark and without it.
# What a command writes, standard error too, must be what the block shows,
# line for line: after "$ ", whole, its last line end too, for without it
# the shell's next prompt would stand on that line; cmd and PowerShell end
# the line themselves, and there the CR that Windows adds is taken out.

set -u
here=${0%/*}
# shellcheck source=tests/conventions.sh
. "$here/conventions.sh"
# shellcheck source=tests/document-checks.sh
. "$here/document-checks.sh"
only_standard_streams "$@"
cmd_runner='' platform=posix verbose=no commands_checked='' listed=$here/not-figures.txt oracle='' documents=''
while [ $# -gt 0 ]; do
  case $1 in
  -w | -l | -o | -d) [ $# -ge 2 ] || usage "$1 takes a value" ;;
  esac
  case $1 in
  -v) verbose=yes; shift ;;
  -c) commands_checked=1; shift ;;
  -w) cmd_runner=$2 platform=windows; runnable "$2"; shift 2 ;;
  -l) listed=$2; shift 2 ;;
  -o) oracle=$2; shift 2 ;;
  -d) documents=$2; shift 2 ;;
  -*) usage "$1: no such option" ;;
  *) break ;;
  esac
done
[ $# -ge 2 ] || usage
[ -n "$oracle" ] || usage "no -o ORACLE"
document=$1
shift
operands "$document"
files "$document" "$listed" "$oracle"
runnable "$1"
case $oracle in /*) ;; *) oracle=$PWD/$oracle ;; esac

temporary_dir
# The examples' folders, and their temporary files, are below blocks/,
# the one folder of $tmp that an example may write (document-checks.sh).
# Under Wine, a Windows program's files are opened by Wine's server, so
# that bwrap around Wine confines it only where that server runs in the
# sandbox too: there an example runs with the Wine prefix of the check's
# own (cmd_prefix), whose server it starts and ends, rather than the
# build's, whose server runs outside.  The prefix and its home can be
# written too.
blocks=$tmp/blocks
mkdir "$blocks" "$blocks/tmp" || exit 1
blocks_real=$(cd "$blocks" && pwd -P) || exit 1
# The program's words and the oracle, which the examples run, can be read
# there.
reads=
for word in "$@" "$oracle"; do
  quote_words -r "$word"
  reads="$reads $quoted_words"
done
if [ "$platform" = windows ]; then
  mkdir "$tmp/wine" "$tmp/home" || exit 1
  eval "sandbox $reads \"\$tmp\" \"\$blocks\" \"\$tmp/wine\" \"\$tmp/home\""
else
  eval "sandbox $reads \"\$tmp\" \"\$blocks\""
fi

# cmd_prefix: the Wine prefix of the examples of a Windows build, made
# for the first of them, with a home of its own for the user's folders
# Wine links there, and for its server's folder, which Debian's Wine
# makes in TMPDIR where /run/user holds none for the user, as in the
# sandbox.  Its drive D: is
# blocks/, and it maps no drive to the machine's root, which Wine maps
# as Z: (a hardened prefix has none): a path rooted in / names a file of
# D:.  Wine's server for it, and what an example left running there,
# ends with the script, or, in the sandbox, with the sandbox; the one
# that made the prefix ends first, so that none outside serves it.
cmd_prefix=
cmd_prefix() {
  [ -z "$cmd_prefix" ] || return 0
  cmd_prefix=$tmp/wine
  trap 'cmd_wine wineserver -k 2> /dev/null; rm -rf "$tmp"' EXIT
  sandbox_known
  if ! { cmd_wine wineboot --init && { [ "$confine" != bwrap ] || cmd_wine wineserver -w; }; } \
    < /dev/null > "$tmp/wineboot.log" 2>&1; then
    cat "$tmp/wineboot.log"
    echo "$document: Wine cannot make the examples' prefix"
    exit 1
  fi
  rm -f "$cmd_prefix/dosdevices/z:" && ln -s "$blocks" "$cmd_prefix/dosdevices/d:" || exit 1
}
# cmd_wine COMMAND...: COMMAND with the examples' prefix, its home and its
# server's folder.
cmd_wine() {
  HOME=$tmp/home TMPDIR=$tmp/home WINEPREFIX=$cmd_prefix "$@"
}

# The program's words, and the oracle's, behind the same emulator, as
# commands that run from any directory.
for word in "$@"; do
  case $word in
  /*) ;;
  */*) word=$PWD/$word ;;
  esac
  set -- "$@" "$word"
  shift
done
for exe in "$@"; do :; done
mkdir "$tmp/bin"
# A program of one word is linked, so that each of its runs costs one.
if [ $# -eq 1 ]; then
  ln -s "$(command -v "$1")" "$tmp/bin/bonus_calculator" || exit 1
else
  write_command "$tmp/bin/bonus_calculator" "$@" || exit 1
fi
PATH=$tmp/bin:$PATH
export PATH
i=0
for word in "$@"; do
  i=$((i + 1))
  [ "$i" -lt $# ] || word=$oracle
  set -- "$@" "$word"
  shift
done
write_command "$tmp/oracle" "$@" || exit 1
program=$tmp/bin/bonus_calculator
"$tmp/oracle" schedule > "$tmp/schedule" || { echo "$document: the oracle failed"; exit 1; }

read_document "$document" > "$tmp/lines" || exit 1
IFS='	' read -r at kind format < "$tmp/lines"
[ "$at:$kind" = 0:format ] || format=
awk -v name="$document" -v dir="$tmp" -v listed="$listed" -v documents="$documents" \
  -v schedule="$tmp/schedule" -v commands_checked="$commands_checked" -f "$here/figures.awk" \
  "$tmp/lines" || exit 1

# The examples after "$ " that follow one another in a block, one run a
# line, by their ids (run_examples).
awk -F '\t' '
  function flush() { if (ids != "") print ids; ids = "" }
  $1 != "example" { next }
  $3 != "sh" || $4 != block { flush(); block = $4 }
  $3 == "sh" { ids = ids " " $5 }
  END { flush() }' "$tmp/list" > "$tmp/runs" || exit 1

failed=0 checked=0 left=0 examples=0 tables=0 listings=0
nl='
' cr=$(printf '\r')
fail() {
  case $1 in
  *:*) printf '%s\n' "$1: $2" ;;
  *) printf '%s\n' "$document:$1: $2" ;;
  esac
  failed=$((failed + 1))
}

# ps_form_of COMMAND: which of the PowerShell forms at the head COMMAND is,
# as $ps_form, "pipe", "set", "get" or "none", and its parts: $ps_value,
# the value it pipes, $ps_file, the file it names, and $ps_values, the
# values Set-Content writes, each a line ending in CR LF.  The shell
# reads it, so that a line costs no command to read.
ps_form_of() {
  ps_form=none ps_value='' ps_file='' ps_values=''
  case $1 in
  'Set-Content '*)
    set -- "${1#Set-Content }"
    ps_file=${1%% *}
    case $1 in *' '*) set -- "${1#* }" ;; *) return ;; esac
    while :; do
      number "${1%%, *}" || return
      ps_values=$ps_values${1%%, *}$cr$nl
      case $1 in *', '*) set -- "${1#*, }" ;; *) break ;; esac
    done
    [ -z "$ps_file" ] || ps_form='set'
    ;;
  'Get-Content '*)
    set -- "${1#Get-Content }"
    ps_file=${1%% *}
    set -- "${1#"$ps_file"}" " | ForEach-Object { \"\$_ \" + (\$_ | "
    case $1 in "$2"*') }') ;; *) return ;; esac
    set -- "${1#"$2"}"
    program_name "${1%') }'}" && [ -n "$ps_file" ] && ps_form='get'
    ;;
  *' | '*)
    ps_value=${1%% | *}
    number "$ps_value" && program_name "${1#* | }" && ps_form=pipe
    ;;
  esac
}
# number WORD: WORD is a whole number, signed or not, as PowerShell reads
# one.  program_name WORD: WORD runs the program in PowerShell.
number() {
  case ${1#[-+]} in '' | *[!0-9]*) return 1 ;; esac
}
program_name() {
  case $1 in
  bonus_calculator | bonus_calculator.exe | '.\bonus_calculator' | '.\bonus_calculator.exe') ;;
  *) return 1 ;;
  esac
}
# ps BOM: what the PowerShell line that ps_form_of has read shows, a
# byte-order mark first in what it pipes where BOM is yes; status 4 where
# the file Set-Content makes cannot be written, and 5 where the file
# Get-Content reads is a link that leads outside the examples' folders,
# which it does not read.  The file Set-Content writes is written
# confined, as an example's command runs.
ps() {
  case $ps_form in
  pipe) feed "$1" "$ps_value$cr$nl" ;;
  set) printf '%s' "$ps_values" | confined_write "$block_dir/$ps_file" || return 4 ;;
  get)
    # The file may be a link an example left: it is read only where it
    # leads into the examples' folders.
    [ -e "$block_dir/$ps_file" ] || { echo "Get-Content: no file $ps_file"; return; }
    content=$(readlink -f -- "$block_dir/$ps_file")
    case $content in
    "$blocks_real"/*) ;;
    *) return 5 ;;
    esac
    [ -f "$content" ] || { echo "Get-Content: no file $ps_file"; return; }
    while IFS= read -r v; do
      v=${v%"$cr"}
      printf '%s %s\n' "$v" "$(feed "$1" "$v$cr$nl")"
    done < "$content"
    ;;
  esac
}
# feed BOM TEXT: what the program gives for TEXT, a byte-order mark first
# where BOM is yes.
feed() {
  if [ "$1" = yes ]; then
    printf '\357\273\277%s' "$2" | "$program" 2>&1
  else
    printf '%s' "$2" | "$program" 2>&1
  fi
}

# run_examples ID: in bwrap's sandbox, the example ID and those after it
# in its run of $tmp/runs that have not run and that the rule of words
# lets run, run in one sandbox, for a sandbox costs more than an example:
# each from the block's folder, as sh -c COMMAND, its output, standard
# error too, in $tmp/ID.got.  What each started is ended before the next
# runs, as a sandbox of its own would end it: they run as process 2 of
# the sandbox's PID namespace, where kill -1 reaches nothing but what the
# examples started.  An example whose output has no end, as where one
# ended the run, gets none, and runs alone.
run_examples() {
  run_ids='' run_from=$1
  set --
  while read -r run; do
    run_found=no
    for run_id in $run; do
      [ "$run_id" != "$run_from" ] || run_found=yes
      if [ "$run_found" = no ] || [ -e "$tmp/$run_id.got" ]; then
        continue
      fi
      whole "$tmp/$run_id.cmd"
      [ -z "$(printf '%s' "$whole" | outside_paths 0 no)" ] || continue
      run_ids="$run_ids $run_id"
      set -- "$@" "${whole%"$nl"}"
    done
    [ "$run_found" = no ] || break
  done < "$tmp/runs"
  [ $# -gt 0 ] || return 0
  run_end="<figures.sh $$: the example's output ends here>"
  run_got=$(
    cd "$block_dir" || exit 1
    TMPDIR=$blocks/tmp
    export TMPDIR
    if [ "$platform" = windows ]; then
      HOME=$tmp/home WINEPREFIX=$cmd_prefix
      export HOME WINEPREFIX
    fi
    # shellcheck disable=SC2016 # a script of its own
    confined sh -c '[ "$$" -eq 2 ] || exit 1
      end=$1
      shift
      for command; do
        sh -c "$command" < /dev/null 2>&1
        kill -9 -1 2> /dev/null
        printf "%s" "$end"
      done' sh "$run_end" "$@" < /dev/null
    echo .
  )
  for run_id in $run_ids; do
    case $run_got in *"$run_end"*) ;; *) break ;; esac
    printf '%s' "${run_got%%"$run_end"*}" > "$tmp/$run_id.got"
    run_got=${run_got#*"$run_end"}
  done
}

# wrote_outside LINE WHAT GOT: whether what an example gave, GOT, says
# that the sandbox refused it a write, which then fails.
wrote_outside() {
  case $3 in *"Read-only file system"*) ;; *) return 1 ;; esac
  fail "$1" "$2: writes outside the examples' folders, where it may not"
}
# shows LINE WHAT WANT GOT: an example's result.
shows() {
  checked=$((checked + 1))
  [ "$3" != "$4" ] || return 0
  if [ "${3%"$nl"}" = "$4" ]; then
    fail "$1" "$2 gives no line end after the last line it shows: the next prompt would stand on it"
    return
  fi
  fail "$1" "shows, for $2:"
  printf '%s\n' "${3%"$nl"}" | sed 's/^/    /'
  echo "  but it gives:"
  printf '%s\n' "${4%"$nl"}" | sed 's/^/    /'
}
# whole FILE: $whole, FILE as it stands, its last line end too, read by
# the shell itself: an example costs no command to read.
whole() {
  whole=
  while IFS= read -r whole_line; do
    whole=$whole$whole_line$nl
  done < "$1"
  whole=$whole$whole_line
}

kept_so "$document: the examples write in $blocks alone"
block_now=
while IFS='	' read -r kind line a b c d; do
  case $kind in
  fail) fail "$line" "$a" ;;
  seen)
    case $b in
    example) examples=$((examples + 1)) ;;
    table) tables=$((tables + 1)) ;;
    listed) listings=$((listings + 1)) ;;
    esac
    [ "$verbose" = no ] || printf '%s\n' "$document:$line: $a: in $b"
    ;;
  gives)
    checked=$((checked + 1))
    got=$(printf '%s\n' "$a" | "$program" 2>&1)
    [ "$got" = "$b" ] || fail "$line" "the worked table pays $b on $a; the program gives $got"
    ;;
  example)
    prompt=$a id=$c why=$d
    if [ "$b" != "$block_now" ]; then
      block_now=$b block_dir=$blocks/block.$b block_made=yes
      # A block's folder is new: one that an example of a block before
      # made, or a link it left there, is refused.  What the check puts in
      # it, no example can reach meanwhile, for in the sandbox nothing an
      # example started outlives it.
      { mkdir "$block_dir" && mkdir "$block_dir/bin" "$block_dir/build" "$block_dir/build/default" &&
        cp "$program" "$block_dir/bin/" && cp "$program" "$block_dir/build/default/"; } 2> /dev/null ||
        block_made=no
      [ "$block_made" = yes ] ||
        fail "$line" "the folder of its block was there before it, made by an example before: not run"
    fi
    [ "$block_made" = yes ] || continue
    whole "$tmp/$id.cmd"
    command=${whole%"$nl"}
    whole "$tmp/$id.want"
    want_whole=$whole want=$whole
    while [ "${want%"$nl"}" != "$want" ]; do want=${want%"$nl"}; done
    if [ -n "$why" ] && [ "$platform" = windows ]; then
      echo "$document:$line: left out on windows: $why"
      left=$((left + 1))
      continue
    fi
    case $prompt in
    sh)
      # The example runs in its block's folder, with those after it in
      # the sandbox, and a path it names outside fails before it runs
      # (outside_paths, in document-checks.sh).
      if [ "$confine" = bwrap ] && [ ! -e "$tmp/$id.got" ]; then
        [ "$platform" != windows ] || cmd_prefix
        run_examples "$id"
      fi
      if [ -e "$tmp/$id.got" ]; then
        whole "$tmp/$id.got"
        got=$whole.
      else
        outside=$(printf '%s\n' "$command" | outside_paths 0 no)
        if [ -n "$outside" ]; then
          fail "$line" "\$ $command: names $outside, outside the example's folder: not run"
          continue
        fi
        # Whole, the line ends at the end too: a mark after them keeps
        # them.
        got=$(
          cd "$block_dir" || exit 1
          TMPDIR=$blocks/tmp
          export TMPDIR
          confined sh -c "$command" 2>&1 < /dev/null
          echo .
        )
      fi
      wrote_outside "$line" "\$ $command" "$got" && continue
      shows "$line" "\$ $command" "$want_whole" "${got%.}"
      ;;
    cmd)
      # A cmd example runs under Wine, in the sandbox where there is one,
      # in a prefix of the check's own (cmd_prefix), where a path rooted
      # in / is one of drive D:, the examples' folders.  From what that
      # prefix still reaches the rule of words keeps it, read as cmd reads
      # the line once its carets have escaped what follows them: a drive,
      # such as the prefix's own C: or a change to it; a path from the
      # root of a drive, or a device's, which begins with "\" or with "/"
      # and another "\" or "/" (\\?\unix\ and //?/unix/ name the
      # machine's own paths); ".."; a variable, %NAME%, whose value the
      # rule cannot read; and start's /unix, which runs a program of the
      # machine.  A path that a for loop's variable makes, it cannot read:
      # there the sandbox alone keeps the example in.
      outside=$(printf '%s\n' "$command" | sed 's/\^\(.\)/\1/g' |
        grep -o -i -E '[a-z]:[^ <>|&"]*|(^|[ <>|&("=])(\\|/[\\/]|/unix)[^ <>|&"]*|[^ <>|&"]*\.\.[^ <>|&"]*|%[^% ]+%' |
        sed 's/^[ <>|&("=]//' | words)
      if [ -n "$outside" ]; then
        fail "$line" "$command: names $outside, outside the example's folder: not run"
        continue
      fi
      if [ -z "$cmd_runner" ]; then
        echo "$document:$line: left out on posix: a cmd example runs in a Windows build"
        left=$((left + 1))
        continue
      fi
      cmd_prefix
      if ! confined cp "$exe" "$block_dir/bonus_calculator.exe"; then
        fail "$line" "$command: the program cannot be put in the example's folder: not run"
        continue
      fi
      got=$(cd "$block_dir" && cmd_wine confined "$cmd_runner" cmd /c "$command" 2>&1 < /dev/null | tr -d '\r')
      wrote_outside "$line" "$command" "$got" && continue
      shows "$line" "$command" "$want" "$got"
      ;;
    ps)
      ps_form_of "$command"
      if [ "$ps_form" = none ]; then
        fail "$line" "PS> $command: not one of the PowerShell forms of tests/figures.sh"
        continue
      fi
      if [ -n "$ps_file" ] && [ -n "$(printf '%s\n' "$ps_file" | outside_paths 0 no)" ]; then
        fail "$line" "PS> $command: names a file outside the example's folder: not run"
        continue
      fi
      for bom in no yes; do
        got=$(ps "$bom")
        case $? in
        4)
          fail "$line" "PS> $command: its file cannot be written in the example's folder"
          break
          ;;
        5)
          fail "$line" "PS> $command: its file is a link that leads outside the examples' folders: not read"
          break
          ;;
        esac
        [ "$ps_form" != set ] || break
        shows "$line" "PS> $command (byte-order mark: $bom)" "$want" "$got"
      done
      ;;
    esac
    ;;
  esac
done < "$tmp/list"

echo "$document: $((examples + tables + listings)) numbers: $examples in examples," \
  "$tables in tables, $listings listed as no figure; $checked results checked," \
  "$left examples left out on $platform, $failed wrong"
[ "$failed" -eq 0 ] || echo "$document: the rule is at the head of tests/figures.sh"
# A document with no example or table to check has lost them, but for a
# Description, which has none.
if [ "$checked" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$format" != control ]; then
  echo "$document: no example or table found to check"
  exit 1
fi
[ "$failed" -eq 0 ]
