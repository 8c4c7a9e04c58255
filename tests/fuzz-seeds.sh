#!/bin/sh
# Write the INPUT of every row of the table of cases to a file of its own,
# named after the row, as the fuzzer's first corpus.
#
#   fuzz-seeds.sh TABLE DIRECTORY
#
# INPUT is the first double-quoted field after the name, a printf(1)
# format (see the table's header).

set -u
set -f
table=$1 dir=$2

rm -rf "$dir" && mkdir -p "$dir" || exit 1
while IFS= read -r line; do
  case $line in
  '#'* | '' | ' '* | '	'*) continue ;;
  esac
  name=${line%%[ 	]*}
  rest=${line#*\"}
  input=${rest%%\"*}
  # shellcheck disable=SC2059
  printf -- "$input" > "$dir/$name" || exit 1
done < "$table"
