#!/bin/sh
# Hold commands.sh to the fixture documents of commands-fixtures.txt: each
# row's block, written into a document of its own, passes where the row
# says nothing, and otherwise fails, saying what the row says after the
# document's name.
#
#   commands-self-test.sh TABLE SOURCE BUILD VERSION SCRATCH

set -u
# shellcheck source=tests/needs.sh
. "${0%/*}/needs.sh"
needs man man-db
needs dch devscripts
table=$1 source=$2 build=$3 version=$4 scratch=$5
here=${0%/*}
fail=0
rm -rf "$scratch"
mkdir -p "$scratch" || exit 1
n=0
grep -v -e '^#' -e '^$' "$table" > "$scratch/rows"
while IFS= read -r row; do
  n=$((n + 1))
  said=$(printf '%s\n' "$row" | sed 's/ *|.*//')
  block=$(printf '%s\n' "$row" | sed 's/^[^|]*| *//')
  document=$scratch/row$n.txt
  {
    echo "Row $n:"
    echo
    printf '%s\n' "$block" | sed 's/ *;; */\n/g' | sed 's/^/    /'
  } > "$document"
  output=$(sh "$here/commands.sh" check "$document" "$source" "$build" "$version" \
    "$scratch/row$n" 2>&1 < /dev/null)
  status=$?
  if [ -z "$said" ]; then
    if [ "$status" -ne 0 ]; then
      printf 'row %d should pass: %s\n%s\n' "$n" "$block" "$output"
      fail=1
    else
      printf 'row %d passes, as it should\n' "$n"
    fi
  elif [ "$status" -eq 0 ]; then
    printf 'row %d should fail: %s\n%s\n' "$n" "$block" "$output"
    fail=1
  elif ! printf '%s\n' "$output" | grep -q -F -e "$document$said"; then
    printf 'row %d should say "%s": %s\n%s\n' "$n" "$said" "$block" "$output"
    fail=1
  else
    printf 'row %d fails, as it should: %s\n' "$n" "$said"
  fi
done < "$scratch/rows"
exit $fail
