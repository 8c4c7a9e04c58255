#!/bin/sh
# Check that the program needs no shared library beyond the C library.
#
#   libraries.sh elf READELF PROGRAM
#   libraries.sh pe OBJDUMP PROGRAM
#
# elf  the dynamic section names no library but libc.so.6 (glibc's name
#      on every Debian architecture), or there is none: a static program
# pe   the .exe imports only KERNEL32.dll and msvcrt.dll, which every
#      Windows has, and is a 32-bit console program that takes a random
#      base address and keeps its data non-executable

set -u
format=$1 tool=$2 program=$3

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

fail=0
# unexpected WHAT PATTERN: fail on every line of $tmp/list that PATTERN
# does not match.
unexpected() {
  if grep -v -i -x -E "$2" "$tmp/list" > "$tmp/bad"; then
    echo "unexpected $1:"
    cat "$tmp/bad"
    fail=1
  fi
}
# present TEXT: fail unless the headers hold TEXT.
present() {
  if ! grep -q -e "$1" "$tmp/headers"; then
    echo "missing from the headers: $1"
    fail=1
  fi
}

case $format in
elf)
  "$tool" --dynamic --wide "$program" > "$tmp/headers" || exit 1
  sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' "$tmp/headers" > "$tmp/list"
  echo "NEEDED:" $(cat "$tmp/list")
  unexpected library 'libc\.so\.6'
  # A dynamic program names its C library; were the list empty because
  # the headers changed form, nothing above would have been checked.
  if ! grep -q 'no dynamic section' "$tmp/headers" && ! grep -q -x 'libc\.so\.6' "$tmp/list"; then
    echo "libc.so.6 is not among the NEEDED entries"
    fail=1
  fi
  ;;
pe)
  "$tool" -f -p "$program" > "$tmp/headers" || exit 1
  sed -n 's/^[[:space:]]*DLL Name: //p' "$tmp/headers" > "$tmp/list"
  echo "DLLs:" $(cat "$tmp/list")
  unexpected DLL 'kernel32\.dll|msvcrt\.dll'
  present 'file format pei-i386'
  present 'Subsystem.*Windows CUI'
  present DYNAMIC_BASE
  present NX_COMPAT
  ;;
*)
  echo "unknown format $format" >&2
  exit 2
  ;;
esac
exit $fail
