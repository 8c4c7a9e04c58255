# shellcheck shell=sh
# The shell functions the scripts of tests/, cmake/, bench/ and
# debian/tests/ share, each written once here.  A script sources this
# file and calls what it needs; sourcing it runs nothing.  What only the
# checks of the documents share stands in document-checks.sh.
#
# A script says how it is called in its head comment, in lines
# "#   NAME ARGUMENT...".  A failure is one line "FILE:LINE: what is
# wrong", or "FILE: what is wrong" where no line tells, on standard
# output, then what to do where that is not plain.

# usage [WHAT]: the script was called wrongly.  Prints one line on
# standard error, naming WHAT is wrong where given, with the forms of
# the call from the script's head comment, and exits 2.
usage() {
  forms=$(awk -v name="${0##*/}" '
    !/^#/ && NR > 1 { exit }
    /^#   [^ ]/ {
      word = $2
      sub(/.*\//, "", word)
      if (word == name) {
        forms = forms sep form($0)
        sep = " | "
        going = 1
        next
      }
    }
    going && /^#    +[^ ]/ { forms = forms " " form($0); next }
    { going = 0 }
    END { print forms }
    function form(line) { sub(/^# +/, "", line); return line }
  ' "$0" 2> /dev/null)
  [ -n "$forms" ] || forms="see the head of $0"
  if [ $# -gt 0 ]; then
    echo "${0##*/}: $*; usage: $forms" >&2
  else
    echo "usage: $forms" >&2
  fi
  exit 2
}

# line_of FILE PATTERN: where a failure stands, FILE:LINE of the first
# line of FILE that matches the basic regular expression PATTERN, or FILE
# alone where none does.
line_of() {
  line_at=$(grep -n -m 1 -e "$2" "$1" | cut -d: -f1)
  echo "$1${line_at:+:$line_at}"
}

# case_line WORD: FILE:LINE of the running script's case label "WORD)",
# the rule a failure of that case is held to.
case_line() {
  line_of "$0" "^[[:space:]]*$1)\$"
}

# operands WORD...: no WORD is an option, for the words after a script's
# options.
operands() {
  for word in "$@"; do
    case $word in
    -*) usage "$word: no such option" ;;
    esac
  done
}

# files FILE...: each FILE is there to be read.
files() {
  for file in "$@"; do
    if [ ! -f "$file" ] || [ ! -r "$file" ]; then
      usage "$file: no such file"
    fi
  done
}

# directories DIR...: each DIR is there.
directories() {
  for dir in "$@"; do
    [ -d "$dir" ] || usage "$dir: no such directory"
  done
}

# runnable COMMAND: the first word of a command is a program that runs,
# on PATH or by its path.
runnable() {
  command -v "$1" > /dev/null 2>&1 || usage "$1: no such program"
}

# temporary_dir: $tmp, a directory of the script's own, removed when the
# script ends.  TMPDIR says where: the suite keeps it in the build tree.
temporary_dir() {
  tmp=$(mktemp -d) || exit 1
  trap 'rm -rf "$tmp"' EXIT
}

# c_locale: the tools a script reads run in the C locale, whatever the
# caller's, so that they write what it expects, untranslated, and sort
# byte by byte.
c_locale() {
  LC_ALL=C
  export LC_ALL
}

# needs TOOL PACKAGE: go on where TOOL is on PATH.  Otherwise name the
# Debian package that brings TOOL and exit 77, which CTest shows as
# skipped (the test's SKIP_RETURN_CODE).  With CI=true in the
# environment, exit 1: CI installs every tool, so a tool missing there is
# a missing install step.
needs() {
  command -v "$1" > /dev/null 2>&1 && return 0
  echo "needs $1, from the Debian package $2: apt-get install $2"
  if [ "${CI-}" = true ]; then
    echo "CI=true: the test fails rather than being skipped"
    exit 1
  fi
  exit 77
}

# write_command FILE WORD...: write FILE, a script that runs WORD... with
# its own arguments after them, each word kept whole, blanks and quotes
# in it too.  For a command of several words, such as the program behind
# its emulator, run from where the words cannot be kept apart.
write_command() {
  command_file=$1
  shift
  quote_words "$@"
  # shellcheck disable=SC2016 # the script's own "$@"
  printf '#!/bin/sh\nexec %s "$@"\n' "$quoted_words" > "$command_file" && chmod +x "$command_file"
}

# quote_words WORD...: $quoted_words, the WORDs as the shell reads them
# back, each whole in single quotes, for eval "set -- $quoted_words" or a
# script that one writes.  It runs no command: a script that quotes its
# arguments on every run pays nothing for it.
quote_words() {
  quoted_words=
  for quote_word in "$@"; do
    quote_done=
    while :; do
      case $quote_word in
      *\'*)
        quote_done=$quote_done${quote_word%%\'*}\'\\\'\'
        quote_word=${quote_word#*\'}
        ;;
      *) break ;;
      esac
    done
    quoted_words="$quoted_words '$quote_done$quote_word'"
  done
  quoted_words=${quoted_words# }
}

# quoted WORD: WORD quoted as quote_words quotes it.
quoted() {
  quote_words "$1"
  printf '%s' "$quoted_words"
}

# words: the lines of standard input, sorted, as one word, blank between
# two, to compare one list with another.
words() {
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# next_version VERSION: the version after VERSION, its last number plus
# one.
next_version() {
  echo "$1" | awk -F . -v OFS=. '{ $NF = $NF + 1; print }'
}

# release_files README VERSION: the files of the release of VERSION, one
# a line, as the list of README's section "Getting it" names them, each
# item "- `FILE`: ..." with <version> in FILE.
release_files() {
  # GNU sed, as on Debian: T ends the line's script where no s matched.
  # shellcheck disable=SC2016 # markdown's backticks, not the shell's
  sed -n -e '/^## Getting it/,/^## /{' -e 's/^- `\([^`]*<version>[^`]*\)`: .*/\1/' -e T \
    -e "s/<version>/$2/g" -e p -e '}' "$1"
}

# part_of PART/PARTS: the part of a set of runs that this one makes, as
# part and parts, for in_part.  Refuses anything but 1 <= PART <= PARTS.
part_of() {
  case $1 in
  */*) part=${1%%/*} parts=${1#*/} ;;
  *) usage "$1: not PART/PARTS" ;;
  esac
  case $part in '' | *[!0-9]*) usage "$1: not PART/PARTS" ;; esac
  case $parts in '' | *[!0-9]*) usage "$1: not PART/PARTS" ;; esac
  if [ "$part" -lt 1 ] || [ "$part" -gt "$parts" ]; then
    usage "$1: not PART/PARTS, 1 <= PART <= PARTS"
  fi
}

# in_part N: the N-th run of the set, counted from 1, is this part's: every
# PARTS-th from the PART-th on, so that the parts run side by side, each
# reaching across the whole set.
in_part() {
  [ $((($1 - part) % parts)) -eq 0 ]
}
