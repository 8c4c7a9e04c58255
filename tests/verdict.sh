# shellcheck shell=sh disable=SC2154
# Sourced by the test drivers.
#
#   verdict STATUS
#
# Passes (exit 0) when the run exited with STATUS 0, left $tmp/err empty
# and, where it wrote $tmp/out, wrote exactly the bytes of $tmp/want;
# where $tmp/unread-want exists, $tmp/unread, what the run left of its
# input, must hold exactly its bytes.

verdict() {
  fail=0
  if [ -e "$tmp/out" ] && ! cmp -s "$tmp/out" "$tmp/want"; then
    echo "standard output: expected"
    od -An -c "$tmp/want"
    echo "got"
    od -An -c "$tmp/out"
    fail=1
  fi
  if [ -e "$tmp/unread-want" ] && ! cmp -s "$tmp/unread" "$tmp/unread-want"; then
    echo "left unread: expected"
    od -An -c "$tmp/unread-want"
    echo "got"
    od -An -c "$tmp/unread"
    fail=1
  fi
  if [ -s "$tmp/err" ]; then
    echo "standard error is not empty:"
    cat "$tmp/err"
    fail=1
  fi
  if [ "$1" -ne 0 ]; then
    echo "exit status $1, expected 0"
    fail=1
  fi
  exit $fail
}
