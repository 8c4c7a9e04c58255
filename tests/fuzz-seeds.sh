#!/bin/sh
# Write the INPUT of every row of the table of cases to a file of its own,
# named after the row, as the fuzzer's first corpus.
#
#   fuzz-seeds.sh TABLE DIRECTORY

set -u
set -f
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
[ $# -eq 2 ] || usage
table=$1 dir=$2
operands "$@"
files "$table"

rm -rf "$dir" && mkdir -p "$dir" || exit 1
temporary_dir
names=$(table_names "$table") || exit 1
for name in $names; do
  table_row "$table" "$name" && row_files "$tmp" && mv "$tmp/in" "$dir/$name" || exit 1
done
