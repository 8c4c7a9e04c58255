#!/bin/sh
# Hold commands.sh to the fixture documents of commands-fixtures.txt.
# Each row's block is written into a document of its own.  It passes
# where the row says nothing.  Otherwise it fails, saying what the row
# says, after the document's name.
#
#   commands-self-test.sh TABLE SOURCE BUILD SCRATCH

set -u
here=${0%/*}
# shellcheck source=tests/lib.sh
. "$here/lib.sh"
[ $# -eq 4 ] || usage
table=$1 source=$2 build=$3 scratch=$4
operands "$@"
files "$table"
directories "$source" "$build"
needs man man-db
needs dch devscripts
fail=0
rm -rf "$scratch"
mkdir -p "$scratch/source/debian" || exit 1
# The fixtures' source tree is the project's, at a release of its own,
# 2.3.4, so that no row depends on the project's version or changelog.
version=2.3.4
cp -R "$source/README.md" "$source/CMakePresets.json" "$source/cmake" "$scratch/source/" &&
  cp "$source/debian/control" "$scratch/source/debian/" || exit 1
cat > "$scratch/source/debian/changelog" << EOF
bonus-calculator ($version) unstable; urgency=medium

  * A release of the fixtures.

 -- bonus_calculator developers <bonus-calculator@example.org>  Mon, 01 Mar 2027 00:00:00 +0000
EOF
source=$scratch/source
n=0
# Each row with its line in TABLE, "LINE:ROW".
grep -n -v -e '^#' -e '^$' "$table" > "$scratch/rows"
while IFS= read -r row; do
  n=$((n + 1))
  where=$table:${row%%:*}
  row=${row#*:}
  said=$(printf '%s\n' "$row" | sed 's/ *|.*//')
  block=$(printf '%s\n' "$row" | sed 's/^[^|]*| *//')
  document=$scratch/row$n.txt
  # GNU sed, as on Debian: \n in a replacement is a line end.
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
      printf '%s: should pass: %s\n%s\n' "$where" "$block" "$output"
      fail=1
    else
      printf '%s: passes, as it should\n' "$where"
    fi
  elif [ "$status" -eq 0 ]; then
    printf '%s: should fail: %s\n%s\n' "$where" "$block" "$output"
    fail=1
  elif ! printf '%s\n' "$output" | grep -q -F -e "$document$said"; then
    printf '%s: should say "%s": %s\n%s\n' "$where" "$said" "$block" "$output"
    fail=1
  else
    printf '%s: fails, as it should: %s\n' "$where" "$said"
  fi
done < "$scratch/rows"
if [ "$n" -eq 0 ]; then
  echo "$table: no rows"
  fail=1
fi
exit $fail
