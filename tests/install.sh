#!/bin/sh
# Install the build below a prefix of the test's own and check what it
# puts in place: exactly FILES, and a program that runs a row of the
# table of cases.
#
#   install.sh [-r README] CMAKE BUILD_DIR PREFIX FILES PROGRAM TABLE ROW
#              [EMULATOR...]
#
# FILES is every file the install must put in place below PREFIX and no
# other, sorted, as one word.  PROGRAM is the installed program's path
# among them, run through EMULATOR where one is given.  PREFIX is emptied
# first.  README, a path among FILES, is the README of an archive that
# holds what the install puts in place.  Its list of what the folder
# holds (readme-list.sh) must name exactly FILES.

set -eu
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
readme=
if [ "${1-}" = -r ]; then
  [ $# -ge 2 ] || usage "-r takes a value"
  readme=$2
  shift 2
fi
[ $# -ge 7 ] || usage
cmake=$1 build=$2 prefix=$3 want=$4 program=$5 table=$6 row=$7
shift 7
operands "$cmake" "$build" "$prefix" "$program" "$table" "$row"
runnable "$cmake"
directories "$build"
files "$table"

rm -rf "$prefix"
mkdir -p "$prefix"
"$cmake" --install "$build" --prefix "$prefix"
got=$(cd "$prefix" && find . -type f | sed 's|^\./||' | words)
echo "installed: $got"
if [ "$got" != "$want" ]; then
  echo "$prefix: expected exactly: $want"
  exit 1
fi
if [ -n "$readme" ]; then
  listed=$(sh "${0%/*}/readme-list.sh" "$prefix/$readme")
  echo "$readme lists: $listed"
  if [ "$listed" != "$want" ]; then
    echo "$prefix/$readme: its list under \"This folder holds:\" should be exactly: $want"
    exit 1
  fi
fi
sh "${0%/*}/run-case.sh" "$table" "$row" "$@" "$prefix/$program"
