# shellcheck shell=sh disable=SC2154 # $tmp is the caller's
# Sourced by the test drivers.
#
#   verdict STATUS WHERE [WANT-STATUS]
#
# Passes (exit 0) when the run exited with STATUS WANT-STATUS (0 where
# none is given); where it wrote $tmp/out, wrote exactly the bytes of
# $tmp/want; and left $tmp/err empty, or, where $tmp/err-want exists,
# wrote exactly its bytes on standard error.  Where $tmp/rest-want
# exists, $tmp/rest, the rest of the run's input, which it left for the
# next reader, must hold exactly its bytes.  A failure is told under
# WHERE, the file and row that say what is right.

# differs WHAT GOT WANT: say so, with both sets of bytes, if GOT is not
# byte for byte WANT: as text where both are printable, else byte by byte.
differs() {
  cmp -s "$2" "$3" && return 1
  if [ "$(cat "$2" "$3" | LC_ALL=C tr -d '[:print:]' | wc -c)" -eq 0 ]; then
    echo "$1: expected \"$(cat "$3")\", got \"$(cat "$2")\""
    return 0
  fi
  echo "$1: expected"
  od -An -c "$3"
  echo "got"
  od -An -c "$2"
}

verdict() {
  fail=0
  echo "$2:"
  if [ -e "$tmp/out" ] && differs "standard output" "$tmp/out" "$tmp/want"; then
    fail=1
  fi
  if [ -e "$tmp/rest-want" ] && differs "the rest" "$tmp/rest" "$tmp/rest-want"; then
    fail=1
  fi
  if [ -e "$tmp/err-want" ]; then
    differs "standard error" "$tmp/err" "$tmp/err-want" && fail=1
  elif [ -s "$tmp/err" ]; then
    echo "standard error is not empty:"
    cat "$tmp/err"
    fail=1
  fi
  if [ "$1" -ne "${3:-0}" ]; then
    echo "exit status $1, expected ${3:-0}"
    fail=1
  fi
  exit $fail
}
