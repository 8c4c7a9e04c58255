#!/bin/sh
# Run a row of the table of cases on the static program in an empty root:
# a directory holding nothing but the program, entered with chroot as root
# or, for any other user, in a user namespace of its own.  Exits 77
# (skipped) where neither is allowed.
#
#   empty-root.sh TABLE ROW PROGRAM

set -u
set -f
# shellcheck source=tests/lib.sh
. "${0%/*}/lib.sh"
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
[ $# -eq 3 ] || usage
table=$1 name=$2 program=$3
operands "$table" "$name" "$program"
files "$table" "$program"
# What the run leaves of its input is not looked at.
rest_unchecked=-n
row_scratch "$table" "$name"
mkdir "$tmp/root" && cp "$program" "$tmp/root/bonus_calculator" || exit 1

# Entering the machine's own root tells whether chroot is allowed, apart
# from whether the program runs in an empty one.
if chroot / true 2> /dev/null; then
  enter=chroot
elif unshare --map-root-user chroot / true 2> /dev/null; then
  enter="unshare --map-root-user chroot"
else
  echo "neither chroot nor an unprivileged user namespace is allowed here"
  exit 77
fi

# shellcheck disable=SC2086
$enter "$tmp/root" /bonus_calculator $row_args < "$tmp/in" > "$tmp/out" 2> "$tmp/err"
verdict $? "$table:$row_number: row $name, in an empty root"
