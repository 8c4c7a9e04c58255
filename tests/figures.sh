#!/bin/sh
# Check every number a document shows: run its examples and check its
# figures against the built program.
#
#   figures.sh [-v] [-w CMD-RUNNER] [-d DOCUMENTS] DOCUMENT COMMAND...
#
# COMMAND is the program, behind an emulator if need be.  DOCUMENT is the
# source of a document, named as a failure names it: a manual page (a
# name ending in .1 or .1.in), a Debian control file (a name ending in
# control: its Description is read), or markdown or plain text (anything
# else).  figures.awk reads it: every number in it must be in an example,
# a schedule table or a claim in one of the forms listed at its head, or
# be listed in not-figures.txt as no figure, with the reason; any other
# number fails, naming the line, the number and the forms it could take.
# With -v, every number is listed with what read it.  DOCUMENTS, blank-
# separated, are all those checked: each entry of not-figures.txt must
# name one of them (without -d, a file that exists).
#
# What each reading is checked against:
# - An example's command runs, and what it writes, standard error too,
#   with line ends that Windows adds (CR) and the last line end left off,
#   must be what the block shows, line for line.  The commands of one
#   block run in order in one scratch directory of their own, so a block
#   makes the files it reads; there, as in the folder an archive unpacks
#   to, the program is also bin/bonus_calculator, and, as in the source
#   tree once built, build/default/bonus_calculator.  The prompts:
#     "$ "           sh, with a bonus_calculator on PATH that runs COMMAND;
#     "C:\...> "     Windows' cmd, with bonus_calculator.exe in the current
#                    directory, run as CMD-RUNNER cmd /c LINE: only in a
#                    Windows build (-w), and left out elsewhere;
#     "PS> "         PowerShell, which is not run.  Its lines are taken in
#                    four forms only, and any other fails:
#                      V | PROG
#                      Set-Content FILE V1, V2, ...
#                      Get-Content FILE | PROG
#                      Get-Content FILE | ForEach-Object { "$_ " + ($_ | PROG) }
#                    PROG being bonus_calculator, with or without .\ and
#                    .exe, and V a number or a quoted word.  Set-Content
#                    writes the values one a line, each ending in CR LF;
#                    Get-Content sends the lines of the file, the loop
#                    each on its own, after the line and a blank.  What
#                    PowerShell pipes to a program is the text, each line
#                    ending in CR LF, in the encoding $OutputEncoding
#                    names, which may put a UTF-8 byte-order mark first:
#                    so every piping is run twice, with the mark and
#                    without, and both must show what the document shows.
#   An example that cannot hold on a platform says so in a comment before
#   its block, or before a prompt in it ("unchecked on windows: why", in
#   <!-- --> or .\"): there the block's commands from that point on are
#   left out, and the test says so.  The platform is windows with -w,
#   posix otherwise.
# - "N gives M": the program gives M on N, fed as a line of its own.
# - "N is read as M": M is what a reader of "%d" takes from the start of
#   N (read_as below), and the program gives on N what it gives on M.
# - A worked example: its band is checked as a row of a table, and its
#   steps in integers: L is just below LO, N is in the band, E is N - L,
#   P is R % of E, truncated, M is B + P, and the program gives M on N.
# - A row of a schedule table: the band is probed inside itself, just
#   above its lower limit, halfway and at its upper limit, the top band at
#   the largest amount, 2147483647, where the program must pay the base
#   plus the rate on the excess over the lower limit, worked out here in
#   integers from the document's own figures.  And its limits must be
#   where the program changes rate: 1000 above the upper limit, and 1000
#   below the lower one but for the first band, the program pays other
#   than the band's rate from its base would.
# - "Amounts run from LO to HI": LO and HI are the ends of what a reader
#   of "%d" takes, and the program gives on digits far beyond each what it
#   gives on it.
# - "Input that holds no number is read as M": so are the empty input, a
#   blank line and a word, and the program gives on them what it gives
#   on M.
# - "always exits with status N": the program's status, whatever the
#   input.

set -u
here=${0%/*}
# shellcheck source=tests/command.sh
. "$here/command.sh"
cmd_runner='' platform=posix verbose=no documents=
while :; do
  case $1 in
  -v) verbose=yes; shift ;;
  -w) cmd_runner=$2 platform=windows; shift 2 ;;
  -d) documents=$2; shift 2 ;;
  *) break ;;
  esac
done
document=$1
shift
name=$document
# The examples run in directories of their own, so COMMAND's words that
# name files are taken from here; the program's own file is the last.
for word in "$@"; do
  case $word in
  /*) ;;
  */*) word=$PWD/$word ;;
  esac
  set -- "$@" "$word"
  shift
done
for exe in "$@"; do :; done

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

# bonus_calculator on PATH, for the sh examples, runs COMMAND.
mkdir "$tmp/bin"
write_command "$tmp/bin/bonus_calculator" "$@" || exit 1
PATH=$tmp/bin:$PATH
export PATH

format=text
case $name in
*.1 | *.1.in) format=roff ;;
*control) format=control ;;
esac

awk -v format="$format" -v dir="$tmp" -v name="$name" \
  -v listed="$here/not-figures.txt" -v documents="$documents" -f "$here/figures.awk" "$document" || exit 1
touch "$tmp/list"

checked=0 left=0 failed=0 ran=0
numbers=0 unread=0 by_example=0 by_table=0 by_form=0 by_listed=0

# count_result: an example's command that shows output is a result; one
# that shows none (it makes a file) is only run, though it must print
# nothing.
count_result() {
  if [ -n "$want" ]; then checked=$((checked + 1)); else ran=$((ran + 1)); fi
}

# read_as TEXT: the amount that a reader of "%d" takes from the start of
# TEXT, worked out here from the text alone: blanks, a sign, the digits,
# clamped to the 32-bit range; 0 where no digit follows.
read_as() {
  printf '%s\n' "$1" | awk '{
    s = $0; sub(/^[ \t]+/, "", s); sign = ""
    if (s ~ /^[-+]/) { sign = substr(s, 1, 1); s = substr(s, 2) }
    match(s, /^[0-9]*/); d = substr(s, 1, RLENGTH); sub(/^0+/, "", d)
    if (d == "") { print 0; exit }
    top = (sign == "-") ? "2147483648" : "2147483647"
    if (length(d) > 10 || (length(d) == 10 && d > top)) d = top
    print (sign == "-" ? "-" : "") d
    exit
  }'
}

# fail LINE MESSAGE: LINE is of the document, or a FILE:LINE of its own.
fail() {
  case $1 in
  *:*) printf '%s\n' "$1: $2" ;;
  *) printf '%s\n' "$name:$1: $2" ;;
  esac
  failed=$((failed + 1))
}

# ok LINE WHAT: one result that holds, listed so that a run shows what
# it checked.
ok() {
  printf '%s\n' "$name:$1: ok: $2"
}

# ps LINE: what the PowerShell line shows, with the byte-order mark (BOM
# yes) or without, or the status 2 for a form not taken.
ps() {
  ps_line=$1 bom=$2
  prog='(\.\\)?bonus_calculator(\.exe)?'
  value='([-+]?[0-9]+|"[^"]*"|'\''[^'\'']*'\'')'
  if printf '%s\n' "$ps_line" | grep -Eq "^$value \| $prog\$"; then
    v=${ps_line%% |*}
    v=$(printf '%s' "$v" | sed "s/^[\"']//;s/[\"']\$//")
    printf '%s\r\n' "$v" > "$tmp/piped"
    feed "$bom" < "$tmp/piped"
  elif printf '%s\n' "$ps_line" | grep -Eq "^Set-Content [^ ]+ $value(, $value)*\$"; then
    file=${ps_line#Set-Content }
    values=${file#* }
    file=${file%% *}
    printf '%s\n' "$values" | sed 's/, /\n/g' | sed "s/^[\"']//;s/[\"']\$//;s/\$/\r/" > "$block_dir/$file"
  elif printf '%s\n' "$ps_line" | grep -Eq "^Get-Content [^ ]+ \| $prog\$"; then
    file=${ps_line#Get-Content }
    file=${file%% *}
    [ -e "$block_dir/$file" ] || { echo "Get-Content: no file $file"; return; }
    tr -d '\r' < "$block_dir/$file" | sed 's/$/\r/' > "$tmp/piped"
    feed "$bom" < "$tmp/piped"
  elif printf '%s\n' "$ps_line" |
    grep -Eq "^Get-Content [^ ]+ \| ForEach-Object \{ \"\\\$_ \" \+ \(\\\$_ \| $prog\) \}\$"; then
    file=${ps_line#Get-Content }
    file=${file%% *}
    [ -e "$block_dir/$file" ] || { echo "Get-Content: no file $file"; return; }
    tr -d '\r' < "$block_dir/$file" | while IFS= read -r v; do
      printf '%s\r\n' "$v" > "$tmp/piped"
      printf '%s %s\n' "$v" "$(feed "$bom" < "$tmp/piped")"
    done
  else
    return 2
  fi
}

# feed BOM: the program run on standard input, a UTF-8 byte-order mark
# first where BOM is yes.
feed() {
  if [ "$1" = yes ]; then
    { printf '\357\273\277'; cat; } | "$program_command" 2>&1
  else
    "$program_command" 2>&1
  fi
}
program_command=$tmp/bin/bonus_calculator

# bom_said BOMS BOM: which of the two pipings a PowerShell result is.
bom_said() {
  [ "$1" != no ] || return 0
  case $2 in
  yes) printf ' (byte-order mark first)' ;;
  *) printf ' (no byte-order mark)' ;;
  esac
}

# run AMOUNT: what the program writes on AMOUNT, fed as a line.
run() {
  printf '%s\n' "$1" | "$program_command" 2>&1
}

# percent RATE: a rate given in hundredths of a per cent, as the documents
# write it: 750 is 7.5.
percent() {
  case $(($1 % 100)) in
  0) echo $(($1 / 100)) ;;
  [1-9]) echo "$(($1 / 100)).0$(($1 % 100))" ;;
  *0) echo "$(($1 / 100)).$(($1 % 100 / 10))" ;;
  *) echo "$(($1 / 100)).$(($1 % 100))" ;;
  esac
}

# probe LINE AMOUNT WANT WHAT: the program gives WANT on AMOUNT, worked out
# from the document's figures as WHAT.
probe() {
  checked=$((checked + 1))
  got=$(run "$2")
  if [ "$got" = "$3" ]; then ok "$1" "$3 at $2"
  else fail "$1" "$said $4 = $3 at $2; the program gives $got"; fi
}

# check_band LINE LOWER UPPER RATE BASE FIRST [SAID]: the band above
# LOWER, up to UPPER ("-" for the top band), pays RATE on top of BASE:
# probed just above LOWER, halfway and at UPPER (at the largest amount for
# the top band), and its limits are where the program changes rate, but
# for the lower limit of the FIRST band, which has none.  A failure
# starts with SAID, "says" by default, and probe's too.
check_band() {
  line=$1 lower=$2 upper=$3 rate=$4 base=$5 first=$6 said=${7:-says}
  top=$upper
  [ "$upper" != - ] || top=2147483647
  for at in $((lower + 1)) $(((lower + top) / 2)) "$top"; do
    probe "$line" "$at" $((base + (at - lower) * rate / 10000)) \
      "$base + $(percent "$rate") % of $((at - lower))"
  done
  if [ "$upper" != - ]; then
    past=$((upper + 1000))
    same=$((base + (past - lower) * rate / 10000))
    got=$(run "$past")
    checked=$((checked + 1))
    if [ "$got" != "$same" ]; then ok "$line" "another rate above $upper"
    else fail "$line" "$said the band ends at $upper, but at $past the program still pays $(percent "$rate") % on the excess over $lower: $got"; fi
  fi
  if [ "$first" != yes ]; then
    before=$((lower - 1000))
    same=$((base - 1000 * rate / 10000))
    got=$(run "$before")
    checked=$((checked + 1))
    if [ "$got" != "$same" ]; then ok "$line" "another rate below $lower"
    else fail "$line" "$said the band starts above $lower, but at $before the program pays $(percent "$rate") % from $base too: $got"; fi
  fi
}

# unread LINE NUMBER KIND: a number that nothing read, and what could.
unread() {
  listing=", or list it in tests/not-figures.txt with the reason it is no figure"
  case $3 in
  rate) how="a rate is read only in a row of a schedule table or in a worked example" ;;
  count) how="no form reads a count: say it without one" listing= ;;
  *) how="write it in an example, a schedule table or one of the forms of a claim below" ;;
  esac
  fail "$1" "$2 is read by nothing: $how$listing"
  unread=$((unread + 1))
}

block_now=
while IFS='	' read -r kind line a b c d e f g h i; do
  case $kind in
  error)
    fail "$line" "$a"
    ;;
  number)
    numbers=$((numbers + 1))
    case $b in
    example) by_example=$((by_example + 1)) by="an example" ;;
    table) by_table=$((by_table + 1)) by="a schedule table" ;;
    form) by_form=$((by_form + 1)) by="a claim" ;;
    listed) by_listed=$((by_listed + 1)) by="tests/not-figures.txt, as no figure" ;;
    esac
    [ "$verbose" = no ] || printf '%s\n' "$name:$line: $a: read by $by"
    ;;
  unread)
    numbers=$((numbers + 1))
    unread "$line" "$a" "$b"
    ;;
  status)
    # On a few inputs, and with standard output full.
    for input in 250000 '' abc 99999999999 -15 full; do
      if [ "$input" = full ]; then
        echo 250000 | "$program_command" > /dev/full 2> /dev/null
        got=$? input="250000, with standard output full"
      else
        printf '%s\n' "$input" | "$program_command" > /dev/null 2>&1
        got=$? input=\"$input\"
      fi
      checked=$((checked + 1))
      if [ "$got" = "$a" ]; then ok "$line" "status $a on $input"
      else fail "$line" "says the program exits with status $a; on $input it exits with $got"; fi
    done
    ;;
  range)
    # The ends of what "%d" reads, and the program clamps digits beyond.
    for end in "$a" "$b"; do
      checked=$((checked + 1))
      case $end in -*) far=-99999999999999999999 ;; *) far=99999999999999999999 ;; esac
      if [ "$(read_as "$far")" != "$end" ]; then
        fail "$line" "says amounts run from $a to $b, but a reader of %d takes $(read_as "$far") from $far"
      elif [ "$(run "${end}000")" != "$(run "$end")" ]; then
        fail "$line" "says amounts end at $end, but the program gives $(run "${end}000") on ${end}000 and $(run "$end") on $end"
      else ok "$line" "amounts end at $end"; fi
    done
    ;;
  nonumber)
    want=$(run "$a")
    for input in '' ' ' abc; do
      checked=$((checked + 1))
      got=$(run "$input")
      if [ "$(read_as "$input")" != "$a" ]; then
        fail "$line" "says input that holds no number is read as $a, but \"$input\" is read as $(read_as "$input")"
      elif [ "$got" = "$want" ]; then ok "$line" "\"$input\" is read as $a"
      else fail "$line" "says input that holds no number is read as $a, which gives $want; the program gives $got on \"$input\""; fi
    done
    ;;
  gives)
    got=$(printf '%s\n' "$a" | "$program_command" 2>&1)
    checked=$((checked + 1))
    if [ "$got" = "$b" ]; then ok "$line" "$a gives $b"
    else fail "$line" "says $a gives $b; the program gives $got"; fi
    ;;
  readas)
    # Both that the text is read as the amount said, and that the
    # program pays on it what it pays on that amount.
    amount=$(read_as "$a")
    got=$(printf '%s\n' "$a" | "$program_command" 2>&1)
    want=$(printf '%s\n' "$b" | "$program_command" 2>&1)
    checked=$((checked + 1))
    if [ "$amount" != "$b" ]; then fail "$line" "says $a is read as $b, but it is read as $amount"
    elif [ "$got" = "$want" ]; then ok "$line" "$a is read as $b"
    else fail "$line" "says $a is read as $b, which gives $want; the program gives $got on $a"; fi
    ;;
  band)
    check_band "$line" "$a" "$b" "$c" "$d" "$e"
    ;;
  worked)
    amount=$a from=$b to=$c rate=$d excess=$e above=$f part=$g base=$h bonus=$i
    check_band "$line" $((from - 1)) "$to" "$rate" "$base" no \
      "the band of the worked example at line $line implies"
    checked=$((checked + 1))
    got=$(run "$amount")
    if [ "$above" -ne $((from - 1)) ]; then
      fail "$line" "says the excess is over $above, but the band starts above $((from - 1))"
    elif [ "$amount" -lt "$from" ] || [ "$amount" -gt "$to" ]; then
      fail "$line" "says $amount lies in the band from $from to $to"
    elif [ "$excess" -ne $((amount - above)) ]; then
      fail "$line" "says $amount is $excess above $above, but it is $((amount - above)) above it"
    elif [ "$part" -ne $((excess * rate / 10000)) ]; then
      fail "$line" "says $(percent "$rate") % of $excess is $part, but it is $((excess * rate / 10000))"
    elif [ "$bonus" -ne $((base + part)) ]; then
      fail "$line" "says $base and $part make $bonus, but they make $((base + part))"
    elif [ "$got" != "$bonus" ]; then
      fail "$line" "says $amount gives $bonus; the program gives $got"
    else
      ok "$line" "$amount: $(percent "$rate") % of $excess is $part, and $base brings it to $bonus"
    fi
    ;;
  example)
    prompt=$a block=$b id=$c unchecked=$d
    if [ "$block" != "$block_now" ]; then
      block_now=$block
      block_dir=$tmp/block.$block
      # As in the folder an archive unpacks to, the program is also
      # bin/bonus_calculator, and as in the source tree once built,
      # build/default/bonus_calculator.
      mkdir -p "$block_dir/bin" "$block_dir/build/default"
      cp "$tmp/bin/bonus_calculator" "$block_dir/bin/"
      cp "$tmp/bin/bonus_calculator" "$block_dir/build/default/"
    fi
    if [ "${unchecked%%:*}" = "$platform" ]; then
      printf '%s\n' "$name:$line: left out on $platform: ${unchecked#*:}"
      left=$((left + 1))
      continue
    fi
    command=$(cat "$tmp/$id.cmd")
    want=$(cat "$tmp/$id.want")
    case $prompt in
    sh)
      got=$(cd "$block_dir" && sh -c "$command" 2>&1 < /dev/null)
      ;;
    cmd)
      if [ -z "$cmd_runner" ]; then
        echo "$name:$line: left out on $platform: a cmd example runs only in a Windows build"
        left=$((left + 1))
        continue
      fi
      cp "$exe" "$block_dir/bonus_calculator.exe"
      got=$(cd "$block_dir" && "$cmd_runner" cmd /c "$command" 2>&1 < /dev/null | tr -d '\r')
      ;;
    ps)
      # Set-Content pipes nothing to the program.
      boms='no yes'
      case $command in Set-Content*) boms=no ;; esac
      for bom in $boms; do
        got=$(ps "$command" "$bom")
        status=$?
        if [ "$status" -eq 2 ]; then
          fail "$line" "PS> $command: not a PowerShell line this test can run"
          continue 2
        fi
        count_result
        [ "$got" != "$want" ] || { ok "$line" "PS> $command$(bom_said "$boms" "$bom")"; continue; }
        {
          fail "$line" "shows, for PS> $command:"
          printf '%s\n' "$want" | sed 's/^/    /'
          echo "  the program gives$(bom_said "$boms" "$bom"):"
          printf '%s\n' "$got" | sed 's/^/    /'
        }
      done
      continue
      ;;
    esac
    count_result
    [ "$got" != "$want" ] || { ok "$line" "$prompt: $(printf '%s' "$command" | head -n 1)"; continue; }
    {
      fail "$line" "shows, for $command:"
      printf '%s\n' "$want" | sed 's/^/    /'
      echo "  the program gives:"
      printf '%s\n' "$got" | sed 's/^/    /'
    }
    ;;
  esac
done < "$tmp/list"

echo "$name: $numbers numbers: $by_example in examples, $by_table in tables, $by_form in claims, $by_listed listed as no figure, $unread read by nothing"
if [ "$unread" -gt 0 ]; then
  # The forms, as the head of figures.awk lists them.
  echo "The forms of a claim, each starting a clause (tests/figures.awk):"
  sed -n '/^# - Claims, in these forms/,/^#   N is a code span/{/^#    /s/^#   //p}' "$here/figures.awk"
fi
echo "$name: $checked results checked, $ran commands run that show none, $left left out on $platform, $failed wrong"
[ "$checked" -gt 0 ] || { echo "$name: no result found to check"; exit 1; }
[ "$failed" -eq 0 ]
