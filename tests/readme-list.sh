#!/bin/sh
# The files an archive's README lists for its reader: below its line
# "This folder holds:", one indented line a file, its path first, up to
# the first line after them that is not indented.  Printed sorted, as one
# word, to be compared with what the archive or an install holds.
#
#   readme-list.sh README

set -eu
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
[ $# -eq 1 ] || usage
operands "$1"
files "$1"
tr -d '\r' < "$1" |
  awk '/^This folder holds:$/ { list = 1; next }
       list && /^[ \t]+[^ \t]/ { print $1; seen = 1; next }
       list && seen { exit }' | words
