#!/bin/sh
# The check of the documents' links, links.sh, held to fixtures of its
# own in DIR: good.md, whose links, in every form a link takes, all name
# files beside it, passes; bad.md fails at each line marked
# "<!-- fails -->" and at no other; none.md, which gives no link to a
# file, fails; and a call with no document is refused.
#
#   links-self-test.sh DIR

set -u
if [ $# -ne 1 ]; then
  echo "usage: links-self-test.sh DIR" >&2
  exit 2
fi
here=${0%/*}
case $here in /*) ;; *) here=$PWD/$here ;; esac
cd "$1" || exit 1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0
# wrong WHAT: the check is wrong on a fixture; what it said is in
# $tmp/said.
wrong() {
  printf '%s\n' "$*"
  sed 's/^/    /' "$tmp/said"
  failed=$((failed + 1))
}
check() {
  sh "$here/links.sh" "$@" > "$tmp/said" 2>&1
}

check good.md || wrong "good.md: the check fails, where every link names a file:"

if check bad.md; then
  wrong "bad.md: the check passes, where its marked lines link to nothing:"
else
  grep -n -F '<!-- fails -->' bad.md | cut -d : -f 1 | sort > "$tmp/marked"
  sed -n 's/^bad\.md:\([0-9][0-9]*\): .*/\1/p' "$tmp/said" | sort -u > "$tmp/named"
  comm -23 "$tmp/marked" "$tmp/named" | while read -r line; do
    echo "bad.md:$line: marked, but the check does not fail there"
  done > "$tmp/missed"
  comm -13 "$tmp/marked" "$tmp/named" | while read -r line; do
    echo "bad.md:$line: the check fails there, which is not marked"
  done >> "$tmp/missed"
  if [ -s "$tmp/missed" ]; then
    cat "$tmp/missed"
    wrong "bad.md: what the check says:"
  fi
fi

if check none.md; then
  wrong "none.md: the check passes, where there is no link to check:"
elif ! grep -q -F 'none.md: gives no link to a file: nothing to check' "$tmp/said"; then
  wrong "none.md: the check fails, but does not say it has nothing to check:"
fi

check
status=$?
if [ "$status" -ne 2 ] || ! grep -q '^usage: ' "$tmp/said"; then
  wrong "links.sh with no document: not refused with a usage line and status 2, but $status:"
fi

echo "good.md, bad.md ($(wc -l < "$tmp/marked" | tr -d ' ') marked lines), none.md and the usage checked, $failed wrong"
[ "$failed" -eq 0 ]
