#!/bin/sh
# Check that the program needs no shared library beyond the C library,
# and on Windows nothing that Windows XP lacks.
#
#   libraries.sh elf READELF PROGRAM
#   libraries.sh pe OBJDUMP PROGRAM IMPORTS
#   libraries.sh static READELF PROGRAM
#
# elf  the dynamic section names no library but libc.so.6 (glibc's name
#      on every Debian architecture), or there is none: a static program
# pe   the .exe imports only KERNEL32.dll and msvcrt.dll, which every
#      Windows has, and from them only the functions listed in the file
#      IMPORTS, all of which Windows XP has; it asks for a subsystem
#      version no later than XP's 5.1, and is a 32-bit console program
#      that takes a random base address and keeps its data non-executable
# static  the program asks for no dynamic loader (no INTERP header) and
#      has no dynamic section: it needs nothing at all beside it

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
c_locale
[ $# -ge 3 ] || usage
format=$1 tool=$2 program=$3 imports=${4-}
case $format in
elf | static) [ $# -eq 3 ] || usage ;;
pe) [ $# -eq 4 ] || usage ;;
*) usage "$format: no such format" ;;
esac
operands "$@"
runnable "$tool"
files "$program" ${imports:+"$imports"}

temporary_dir

fail=0
# unexpected WHAT PATTERN: fail on every line of $tmp/list that PATTERN
# does not match.
unexpected() {
  if grep -v -i -x -E "$2" "$tmp/list" > "$tmp/bad"; then
    echo "$program: unexpected $1:"
    cat "$tmp/bad"
    fail=1
  fi
}
# present TEXT: fail unless the headers hold TEXT.
present() {
  if ! grep -q -e "$1" "$tmp/headers"; then
    echo "$program: missing from the headers: $1"
    fail=1
  fi
}

case $format in
elf)
  "$tool" --dynamic --wide "$program" > "$tmp/headers" || exit 1
  sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' "$tmp/headers" > "$tmp/list"
  echo "NEEDED: $(paste -s -d ' ' "$tmp/list")"
  unexpected library 'libc\.so\.6'
  # A dynamic program names its C library; were the list empty because
  # the headers changed form, nothing above would have been checked.
  if ! grep -q 'no dynamic section' "$tmp/headers" && ! grep -q -x 'libc\.so\.6' "$tmp/list"; then
    echo "$program: libc.so.6 is not among the NEEDED entries"
    fail=1
  fi
  ;;
pe)
  "$tool" -f -p "$program" > "$tmp/headers" || exit 1
  sed -n 's/^[[:space:]]*DLL Name: //p' "$tmp/headers" > "$tmp/list"
  echo "DLLs: $(paste -s -d ' ' "$tmp/list")"
  unexpected DLL 'kernel32\.dll|msvcrt\.dll'
  # Each DLL's block lists one import a line: its address, its hint and
  # its name; an import by ordinal has no name and is named <none>, which
  # no list allows.  DLL names are compared without case, as Windows
  # does.
  awk '
    /^[[:space:]]*DLL Name: / { dll = tolower($3); next }
    /^[[:space:]]*$/ { dll = "" }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print dll, $3 }
  ' "$tmp/headers" | LC_ALL=C sort -u > "$tmp/imports"
  awk '!/^#/ && NF { print tolower($1), $2 }' "$imports" | LC_ALL=C sort -u > "$tmp/allowed"
  echo "imports: $(wc -l < "$tmp/imports"), of $(wc -l < "$tmp/allowed") allowed"
  # Were nothing read, because objdump's layout changed, nothing would
  # have been checked.
  if ! [ -s "$tmp/imports" ] || ! [ -s "$tmp/allowed" ]; then
    echo "$program: no imports read from the headers or from $imports"
    fail=1
  fi
  if LC_ALL=C comm -23 "$tmp/imports" "$tmp/allowed" > "$tmp/bad" && [ -s "$tmp/bad" ]; then
    echo "$program: imports not known to be on Windows XP (see $imports):"
    cat "$tmp/bad"
    fail=1
  fi
  # Windows refuses to start a program that asks for a later subsystem
  # version than its own; XP's is 5.1.
  major=$(sed -n 's/^MajorSubsystemVersion[[:space:]]*//p' "$tmp/headers")
  minor=$(sed -n 's/^MinorSubsystemVersion[[:space:]]*//p' "$tmp/headers")
  echo "subsystem version: $major.$minor"
  case $major.$minor in
  [0-9].[0-9] | [0-9].[0-9][0-9] | [0-9][0-9].[0-9] | [0-9][0-9].[0-9][0-9])
    if [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt 1 ]; }; then
      echo "$program: subsystem version $major.$minor is later than Windows XP's 5.1"
      fail=1
    fi
    ;;
  *)
    echo "$program: no subsystem version in the headers"
    fail=1
    ;;
  esac
  present 'file format pei-i386'
  present 'Subsystem.*Windows CUI'
  present DYNAMIC_BASE
  present NX_COMPAT
  ;;
static)
  "$tool" --program-headers --wide "$program" > "$tmp/headers" || exit 1
  if grep -E 'INTERP|DYNAMIC' "$tmp/headers"; then
    echo "$program: asks for a dynamic loader or has a dynamic section"
    fail=1
  fi
  # Were the headers read as nothing, nothing would have been checked.
  present LOAD
  ;;
esac
exit $fail
