#!/bin/sh
# Hold commands.sh to the fixture documents of commands-plants.txt: each
# row's block, written into a document of its own, passes where the row
# says nothing, and otherwise fails, saying what the row says after the
# document's name.
#
#   commands-plants.sh TABLE SOURCE BUILD SCRATCH

set -u
# shellcheck source=tests/needs.sh
. "${0%/*}/needs.sh"
needs man man-db
needs dch devscripts
table=$1 source=$2 build=$3 scratch=$4
here=${0%/*}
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
