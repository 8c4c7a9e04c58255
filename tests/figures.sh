#!/bin/sh
# Run every figure a document shows against the built program.
#
#   figures.sh [-w CMD-RUNNER] DOCUMENT COMMAND...
#
# COMMAND is the program, behind an emulator if need be.  DOCUMENT is the
# source of a document, named as a failure names it: a manual page (a
# name ending in .1 or .1.in), or markdown or plain text (anything else).
# The figures are read from the document in the forms below, so that a
# new one written in one of them is checked as soon as it is written; a
# figure in no such form is not seen, so every figure of the documents is
# written in one.
#
# - Examples.  In markdown and plain text, an indented block; in a
#   manual page, the lines between .EX and .EE.  A line that starts with
#   a prompt is a command, the lines after it that start with "> " go on
#   with it, each as a line of its own, and the lines after those, up to
#   a blank line or the next prompt, are what it shows.  The commands
#   of one block run in order in one scratch directory of their own, so
#   a block makes the files it reads; there, as in the folder an archive
#   unpacks to, the program is also bin/bonus_calculator.  What a command
#   writes, standard error too, with line ends that Windows adds (CR) and
#   the last line ends left off, must be what the block shows, line for
#   line.  The prompts:
#     "$ "           sh, with a bonus_calculator on PATH that runs COMMAND;
#     "C:\...> "     Windows' cmd, with bonus_calculator.exe in the current
#                    directory, run as CMD-RUNNER cmd /c LINE: only in a
#                    Windows build (-w), and left out elsewhere;
#     "PS> "         PowerShell (">> " goes on with a line, after a
#                    blank), which is not run.  Its lines are taken in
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
# - Figures in the text: "N gives M", "N is read as M", "N is read as M
#   and gives K", "N gives M, and so does P", and the same with a list
#   of subjects ("N and P are both read as M", "N, P and Q are all read
#   as M").  N is a code span (`...`) or a bold argument (.B), or a word
#   that starts with a digit or a sign; it is fed to the program as a
#   line of its own.  "is read as M" means that M is what a reader of
#   "%d" takes from the start of N (worked out here from the text:
#   blanks, a sign, digits, clamped to the 32-bit range), and that the
#   program gives on N what it gives on M.
# - Worked examples, in this form and no other: "N lies in the band from
#   LO to HI: R % of the E above L is P, and the band's base of B brings
#   it to M".  The band is checked as a row of a table (below), and the
#   steps in integers: L is just below LO, N is in the band, E is N - L,
#   P is R % of E, truncated, M is B + P, and the program gives M on N.
#   A sentence with "N lies" in it that is not in this form fails.
# - Schedule tables: a table with the columns Amounts, Rate and Base
#   (and, where it has it, Excess over, the band's lower limit), a row a
#   band, each written "up to HI", "LO to HI" or "LO and above".  The
#   rows must run from the one band "up to" a limit to the one top band
#   "and above", each starting just above the one before ends, with no
#   gap and no overlap.  For each band the program must pay the base at
#   its lower limit and, at its upper limit (100000 above the lower one,
#   for the top band), the base plus the rate on the band's width up to
#   there, worked out here in integers from the document's own figures.
#   And its limits must be where the program changes rate: 1000 above
#   the upper limit, and 1000 below the lower one but for the first band,
#   the program pays other than the band's rate from its base would.
#
# An example that cannot hold on a platform says so in a comment before
# its block, or before a prompt in it ("unchecked on windows: why", in
# <!-- --> or .\"): there the block's commands from that point on are
# left out, and the test says so.  The platform is windows with -w,
# posix otherwise.  A stale figure fails, naming the document's path and
# line, what it says and what the program gives.

set -u
# shellcheck source=tests/command.sh
. "${0%/*}/command.sh"
cmd_runner='' platform=posix
if [ "$1" = -w ]; then
  cmd_runner=$2 platform=windows
  shift 2
fi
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
esac

# The checks, one a line, as tab-separated fields:
#   example LINE PROMPT BLOCK ID UNCHECKED    (ID.cmd the command, ID.want
#                                              the lines shown)
#   gives LINE INPUT OUTPUT
#   readas LINE INPUT AMOUNT
#   band LINE LOWER UPPER RATE BASE FIRST     (RATE in hundredths of a per
#                                              cent; UPPER - for the
#                                              top band; FIRST yes for
#                                              the band with no lower
#                                              limit)
#   worked LINE AMOUNT FROM TO RATE EXCESS ABOVE PART BASE BONUS
#   error LINE MESSAGE
awk -v format="$format" -v dir="$tmp" '
function unroff(s) {
  gsub(/\\-/, "-", s); gsub(/\\\(aq/, "\047", s); gsub(/\\\(dq/, "\"", s)
  gsub(/\\&/, "", s); gsub(/\\ /, " ", s); gsub(/\\e/, "\\", s)
  return s
}
function add(word, line, code) {
  n++; tok[n] = word; tline[n] = line; tcode[n] = code
}
# A subject: a code span, or a word that starts like a number.
function subject(i,  w) {
  if (i > n) return ""
  if (tcode[i]) return tok[i]
  w = tok[i]; sub(/^\(/, "", w); sub(/[,.;:)]+$/, "", w)
  return (w ~ /^[-+]?[0-9]/) ? w : ""
}
function number(i,  w) {
  if (i > n || tcode[i]) return ""
  w = tok[i]; sub(/[,.;:)]+$/, "", w)
  return (w ~ /^-?[0-9]+$/) ? w : ""
}
function word(i,  w) {
  if (i > n || tcode[i]) return ""
  w = tok[i]; sub(/[,.;:]+$/, "", w)
  return w
}
function claim(kind, i, a, b) { printf "%s\t%d\t%s\t%s\n", kind, tline[i], a, b > (dir "/list") }
function error(line, message) { printf "error\t%d\t%s\n", line, message > (dir "/list") }
# A rate such as "7.5" in hundredths of a per cent, or "" where it is no
# rate.
function hundredths(r,  whole, frac) {
  if (r !~ /^[0-9]+(\.[0-9][0-9]?)?$/) return ""
  whole = r; frac = ""
  if (index(r, ".")) { whole = substr(r, 1, index(r, ".") - 1); frac = substr(r, index(r, ".") + 1) }
  return whole * 100 + substr(frac "00", 1, 2)
}
# A worked example, from the subject at I on: "N lies in the band from LO
# to HI: R % of the E above L is P, and the band\047s base of B brings it
# to M".  Returns the index after it, or 0 where the words are not those
# of one.
function worked(i,  form, nf, f, k, v, m, got) {
  nf = split("lies in the band from # to # R % of the # above # is # and the band\047s base of # brings it to #", form, " ")
  k = i + 1; m = 0
  for (f = 1; f <= nf; f++) {
    if (form[f] == "#") { if ((v = number(k)) == "") return 0; got[++m] = v }
    else if (form[f] == "R") { if ((v = hundredths(word(k))) == "") return 0; got[++m] = v }
    else if (word(k) != form[f]) return 0
    k++
  }
  printf "worked\t%d\t%s", tline[i], subject(i) > (dir "/list")
  for (f = 1; f <= m; f++) printf "\t%s", got[f] > (dir "/list")
  printf "\n" > (dir "/list")
  return k
}
# The claims of a paragraph, read left to right; each word belongs to
# one claim at most.
function claims(  i, j, k, m, s, subj, count, v, w) {
  i = 1
  while (i <= n) {
    if (subject(i) == "") { i++; continue }
    count = 0; j = i
    while (1) {
      subj[++count] = j
      if (word(j + 1) == "and" && subject(j + 2) != "") { j += 2; continue }
      if (tok[j] ~ /,$/ && subject(j + 1) != "") { j++; continue }
      if (tok[j + 1] == "," && subject(j + 2) != "") { j += 2; continue }
      break
    }
    k = j + 1
    if (count == 1 && word(k) == "lies") {
      if ((k = worked(i)) == 0) { error(tline[i], "cannot read the worked example of " subject(i) " (the form is at the head of tests/figures.sh)"); k = i + 2 }
      i = k; continue
    }
    if ((word(k) == "gives" || word(k) == "give") && (v = number(k + 1)) != "") {
      for (m = 1; m <= count; m++) claim("gives", subj[m], subject(subj[m]), v)
      k += 2
      if (word(k) == "and" && word(k + 1) == "so" && word(k + 2) == "does" && subject(k + 3) != "") {
        claim("gives", k + 3, subject(k + 3), v); k += 4
      }
      i = k; continue
    }
    if (word(k) == "is" || word(k) == "are") {
      k++
      if (word(k) == "both" || word(k) == "all") k++
      if (word(k) == "read" && word(k + 1) == "as" && (v = number(k + 2)) != "") {
        for (m = 1; m <= count; m++) claim("readas", subj[m], subject(subj[m]), v)
        k += 3
        if (word(k) == "and" && (word(k + 1) == "gives" || word(k + 1) == "give") && (w = number(k + 2)) != "") {
          for (m = 1; m <= count; m++) claim("gives", subj[m], subject(subj[m]), w)
          k += 3
        }
        i = k; continue
      }
    }
    i = j + 1
  }
  n = 0
}
function prose(s, line,  c) {
  if (format == "roff") s = unroff(s)
  while (s != "") {
    if (format != "roff" && substr(s, 1, 1) == "`" && (c = index(substr(s, 2), "`")) > 0) {
      add(substr(s, 2, c - 1), line, 1); s = substr(s, c + 2); continue
    }
    if (match(s, /^[ \t]+/)) { s = substr(s, RLENGTH + 1); continue }
    if (!match(s, /^[^ \t`]+/)) RLENGTH = 1
    c = substr(s, 1, RLENGTH); gsub(/\*\*/, "", c)
    add(c, line, 0); s = substr(s, RLENGTH + 1)
  }
}
# One command of an example and what it shows.
function start(kind, text, line) {
  finish()
  id++; cmd = text; want = ""; nwant = 0; ekind = kind; eline = line; inex = 1
  eunchecked = unchecked
}
function finish() {
  if (!inex) return
  printf "%s", cmd > (dir "/" id ".cmd"); close(dir "/" id ".cmd")
  printf "%s", want > (dir "/" id ".want"); close(dir "/" id ".want")
  printf "example\t%d\t%s\t%d\t%d\t%s\n", eline, ekind, block, id, eunchecked > (dir "/list")
  inex = 0; output = 0
}
# A line of an example block, indentation taken off.
function exline(s, line) {
  if (s ~ /^\$ /) { start("sh", substr(s, 3), line); output = 1; return }
  if (s ~ /^PS> /) { start("ps", substr(s, 5), line); output = 1; return }
  if (s ~ /^[A-Za-z]:\\[^>]*> /) { sub(/^[^>]*> /, "", s); start("cmd", s, line); output = 1; return }
  if (!inex) return
  if (ekind == "ps" && s ~ /^>> / && nwant == 0) { cmd = cmd " " substr(s, 4); return }
  if (s ~ /^> / && nwant == 0) { cmd = cmd "\n" substr(s, 3); return }
  if (s == "") { finish(); return }
  want = want (nwant++ ? "\n" : "") s
}
function cells(s, sep,  m, i, f) {
  if (sep == "|") { sub(/^[ \t]*\|/, "", s); sub(/\|[ \t]*$/, "", s) }
  m = split(s, f, "|")
  for (i = 1; i <= m; i++) { cell[i] = f[i]; gsub(/^[ \t]+|[ \t]+$/, "", cell[i]) }
  return m
}
# A row of a schedule table, its columns named by the header.  The rows
# run from the band with no lower limit ("up to N") to the top band ("N
# and above"), each starting just above the one before it ends; tprev is
# where the band before ends, "-" after the top band.
function header(m,  i) {
  split("", col)
  for (i = 1; i <= m; i++) col[cell[i]] = i
  intable = ("Amounts" in col) && ("Rate" in col) && ("Base" in col)
  tprev = ""
}
function band(line,  a, lower, upper, f, r, base, first) {
  a = cell[col["Amounts"]]; lower = ""; upper = ""; first = "no"
  if (a ~ /^up to [0-9]+$/) { lower = 0; upper = substr(a, 7); first = "yes" }
  else if (a ~ /^[0-9]+ to [0-9]+$/) { split(a, f, " "); lower = f[1] - 1; upper = f[3] }
  else if (a ~ /^[0-9]+ and above$/) { split(a, f, " "); lower = f[1] - 1 }
  else { error(line, "cannot read the amounts \"" a "\""); return }
  if (tprev == "-") error(line, "a band after the top band")
  else if (first == "yes" && tprev != "") error(line, "only the first band can be \"up to\"")
  else if (first == "no" && tprev == "") error(line, "the first band is not \"up to\" a limit")
  else if (first == "no" && lower != tprev + 0) {
    error(line, "the band starts at " lower + 1 ", but the band before ends at " tprev ": " (lower < tprev + 0 ? "they overlap" : "amounts between them are in no band"))
  }
  tprev = (upper == "") ? "-" : upper
  if ("Excess over" in col && cell[col["Excess over"]] != lower "") {
    error(line, "the excess is over " cell[col["Excess over"]] ", but the band starts above " lower)
    return
  }
  r = cell[col["Rate"]]; sub(/ *%$/, "", r)
  base = cell[col["Base"]]
  if (hundredths(r) == "" || base !~ /^[0-9]+$/) {
    error(line, "cannot read the rate \"" cell[col["Rate"]] "\" or the base \"" base "\"")
    return
  }
  if (upper == "") upper = "-"
  printf "band\t%d\t%s\t%s\t%d\t%s\t%s\n", line, lower, upper, hundredths(r), base, first > (dir "/list")
}
# The end of a schedule table.
function table_end(line) {
  if (intable && tprev != "" && tprev != "-") error(line, "the table ends without a top band, \"N and above\"")
  intable = 0; tprev = ""
}
{
  line = $0; sub(/\r$/, "", line)
}
# Comments: a platform an example cannot hold on.
match(line, /unchecked on [a-z]+: /) && (line ~ /^\.\\"/ || line ~ /<!--/) {
  w = substr(line, RSTART + 13); p = w; sub(/:.*/, "", p)
  sub(/^[a-z]+: /, "", w); sub(/ *-->.*$/, "", w)
  unchecked = p ":" w
  next
}
format == "roff" {
  if (line ~ /^\.\\"/ || line ~ /^\x27\\"/) next
  if (line ~ /^\.EX/) { claims(); block++; inexample = 1; next }
  if (line ~ /^\.EE/) { finish(); inexample = 0; unchecked = ""; next }
  if (inexample) { exline(unroff(line), NR); next }
  if (line ~ /^\.TS/) { claims(); ints = 1; tsformat = 1; theader = 1; next }
  if (line ~ /^\.TE/) { ints = 0; table_end(NR); next }
  if (ints) {
    if (tsformat) { if (line ~ /\.$/) tsformat = 0; next }
    if (line == "_") next
    m = cells(unroff(line), "")
    if (theader) { header(m); theader = 0 } else if (intable) band(NR)
    next
  }
  if (line ~ /^\.(B|I|BR|RB|BI|IB|IR|RI)( |$)/) {
    m = line; sub(/^\.[A-Z]+ */, "", m); m = unroff(m)
    if (m ~ /^"/) { sub(/^"/, "", m); r = m; sub(/".*/, "", m); sub(/^[^"]*"/, "", r); gsub(/[" ]/, "", r) }
    else if (line ~ /^\.B |^\.I /) r = ""
    else { r = m; sub(/ .*/, "", m); sub(/^[^ ]* */, "", r); gsub(/[" ]/, "", r) }
    # Punctuation after a bold word is no part of it.
    if (r ~ /^[,.;:)]+$/) { add(m, NR, 1); add(r, NR, 0) } else add(m r, NR, 1)
    next
  }
  if (line ~ /^\./) { claims(); next }
  prose(line, NR)
  next
}
{
  # Markdown and plain text: an indented block is code.
  if (line ~ /^    / || (incode && line == "")) {
    if (!incode) { claims(); block++; incode = 1; indent = 0 }
    s = line
    if (indent == 0 && match(s, /^ +/) && s ~ /^ +(\$|PS>|[A-Za-z]:\\[^>]*>) /) indent = RLENGTH
    if (indent > 0 && substr(s, 1, indent) ~ /^ *$/) s = substr(s, indent + 1)
    else if (s != "") s = ""
    exline(s, NR)
    next
  }
  if (incode) { finish(); incode = 0; unchecked = "" }
  if (line ~ /^ *\|/) {
    m = cells(line, "|")
    if (cell[1] ~ /^-+$/) next
    if (!intable && !inrows) { header(m); inrows = 1 } else if (intable) band(NR)
    next
  }
  if (inrows) table_end(NR - 1)
  inrows = 0
  if (line ~ /^ *$/ || line ~ /^#/) { claims(); next }
  prose(line, NR)
}
END { finish(); claims(); if (inrows) table_end(NR) }
' "$document" || exit 1
touch "$tmp/list"

checked=0 left=0 failed=0 ran=0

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

fail() {
  printf '%s\n' "$name:$1: $2"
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

# check_band LINE LOWER UPPER RATE BASE FIRST: the band above LOWER, up to
# UPPER ("-" for the top band), pays RATE on top of BASE.  The program must
# pay BASE at LOWER, and BASE plus RATE on the band's width at UPPER (for
# the top band, 100000 above LOWER), worked out here in integers.  And the
# limits must be where the program changes rate: 1000 above UPPER, and
# 1000 below LOWER but for the FIRST band, which has no lower limit, it
# pays other than RATE from BASE would.
check_band() {
  line=$1 lower=$2 upper=$3 rate=$4 base=$5 first=$6
  checked=$((checked + 1))
  got=$(run "$lower")
  if [ "$got" = "$base" ]; then ok "$line" "base $base at $lower"
  else fail "$line" "says the base at $lower is $base; the program gives $got"; fi
  top=$upper
  [ "$upper" != - ] || top=$((lower + 100000))
  want=$((base + (top - lower) * rate / 10000))
  got=$(run "$top")
  checked=$((checked + 1))
  if [ "$got" = "$want" ]; then ok "$line" "$want at $top"
  else fail "$line" "says $base + $(percent "$rate") % of $((top - lower)) = $want at $top; the program gives $got"; fi
  if [ "$upper" != - ]; then
    past=$((upper + 1000))
    same=$((base + (past - lower) * rate / 10000))
    got=$(run "$past")
    checked=$((checked + 1))
    if [ "$got" != "$same" ]; then ok "$line" "another rate above $upper"
    else fail "$line" "says the band ends at $upper, but at $past the program still pays $(percent "$rate") % on the excess over $lower: $got"; fi
  fi
  if [ "$first" != yes ]; then
    before=$((lower - 1000))
    same=$((base - 1000 * rate / 10000))
    got=$(run "$before")
    checked=$((checked + 1))
    if [ "$got" != "$same" ]; then ok "$line" "another rate below $lower"
    else fail "$line" "says the band starts above $lower, but at $before the program pays $(percent "$rate") % from $base too: $got"; fi
  fi
}

block_now=
while IFS='	' read -r kind line a b c d e f g h i; do
  case $kind in
  error)
    fail "$line" "$a"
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
    check_band "$line" $((from - 1)) "$to" "$rate" "$base" no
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
      # bin/bonus_calculator.
      mkdir -p "$block_dir/bin"
      cp "$tmp/bin/bonus_calculator" "$block_dir/bin/"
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

echo "$name: $checked results checked, $ran commands run that show none, $left left out on $platform, $failed wrong"
[ "$checked" -gt 0 ] || { echo "$name: no result found to check"; exit 1; }
[ "$failed" -eq 0 ]
