#!/bin/sh
# Write the INPUT of every row of the table of cases to a file of its own,
# named after the row, as the fuzzer's first corpus.
#
#   fuzz-seeds.sh TABLE DIRECTORY

set -u
set -f
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
table=$1 dir=$2

rm -rf "$dir" && mkdir -p "$dir" || exit 1
for name in $(table_names "$table"); do
  table_row "$table" "$name" || exit 1
  # shellcheck disable=SC2059
  printf -- "$row_input" > "$dir/$name" || exit 1
done
