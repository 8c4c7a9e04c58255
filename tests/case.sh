#!/bin/sh
# Run one row of the table of cases.
#
#   case.sh TABLE NAME COMMAND...
#
# COMMAND is the program, behind an emulator if need be.  The row's input
# is fed on standard input, its arguments are passed after COMMAND, and
# the test passes when standard output holds exactly the expected bytes,
# standard error is empty and the exit status is 0.

set -u
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
set -f
table=$1 name=$2
shift 2

row=
while IFS= read -r line; do
  case $line in
  "$name "* | "$name	"*) row=$line; break ;;
  esac
done < "$table"
if [ -z "$row" ]; then
  echo "no row named $name in $table" >&2
  exit 1
fi

# NAME "INPUT" "OUTPUT" ARGS...
rest=${row#"$name"}
rest=${rest#*\"}
input=${rest%%\"*}
rest=${rest#*\"}
rest=${rest#*\"}
expected=${rest%%\"*}
args=${rest#*\"}

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

# The fields are printf formats: that is how the table spells its bytes.
# shellcheck disable=SC2059
printf -- "$input" > "$tmp/in"
# shellcheck disable=SC2059
printf -- "$expected" > "$tmp/want"

# shellcheck disable=SC2086
"$@" $args < "$tmp/in" > "$tmp/out" 2> "$tmp/err"
status=$?

verdict "$status"
