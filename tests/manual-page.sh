#!/bin/sh
# Check the manual page as the build fills it in.
#
#   manual-page.sh render PAGE VERSION
#   manual-page.sh lint PAGE
#   manual-page.sh manpath PAGE DOCUMENT...
#
# render  the page and its table render with groff and no warning, every
#         line fits in an 80-column terminal, as man(1) shows it, and the
#         title line carries VERSION
# lint    the page passes mandoc's lint, which knows the man macros' rules
#         beyond what groff warns of
# manpath the line each DOCUMENT gives to put the page on man's path, an
#         indented "export MANPATH=...", run as written in a folder laid
#         out as the static tarball's, lets man find the page there and
#         keeps every directory man searched before, so that the system's
#         pages are found as they were

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
c_locale
[ $# -ge 2 ] || usage
check=$1 page=$2
case $check in
render) [ $# -eq 3 ] || usage ;;
lint) [ $# -eq 2 ] || usage ;;
manpath) [ $# -ge 3 ] || usage ;;
*) usage "$check: no such check" ;;
esac
operands "$@"
files "$page"
fail=0

case $check in
render)
  version=$3
  needs groff groff-base
  # With tbl, which man runs as the page's first line asks: groff 1.24
  # warns of every table rendered without it.
  if ! warnings=$(groff -t -man -ww -z "$page" 2>&1); then
    printf '%s: groff failed:\n%s\n' "$page" "$warnings"
    fail=1
  elif [ -n "$warnings" ]; then
    printf '%s: groff warns:\n%s\n' "$page" "$warnings"
    fail=1
  fi
  # man sets the line length to the terminal's width; -P-cbou leaves plain
  # text, one column a character.
  if ! text=$(groff -t -man -Tascii -P-cbou -rLL=80n -rLT=80n "$page"); then
    echo "$page: groff failed to render it"
    fail=1
  fi
  wide=$(printf '%s\n' "$text" | grep -n '.\{81\}')
  if [ -n "$wide" ]; then
    printf '%s: these lines, as rendered, are wider than 80 columns:\n%s\n' "$page" "$wide"
    fail=1
  fi
  if ! grep -q "^\.TH .* \"bonus_calculator $version\" " "$page"; then
    echo "$(line_of "$page" '^\.TH'): .TH does not carry the version $version"
    fail=1
  fi
  ;;
lint)
  needs mandoc mandoc
  if ! lint=$(mandoc -T lint -W warning "$page" 2>&1); then
    printf '%s: mandoc -T lint:\n%s\n' "$page" "$lint"
    fail=1
  fi
  ;;
manpath)
  shift 2
  files "$@"
  needs man man-db
  temporary_dir
  mkdir -p "$tmp/folder/share/man/man1"
  cp "$page" "$tmp/folder/share/man/man1/bonus_calculator.1" || exit 1
  unset MANPATH
  before=$(cd "$tmp/folder" && manpath 2> /dev/null)
  for document in "$@"; do
    at=$(line_of "$document" '^ *export MANPATH=')
    line=$(sed -n 's/^ *\(export MANPATH=.*\)/\1/p' "$document")
    if [ -z "$line" ]; then
      echo "$document: no line that sets MANPATH"
      fail=1
      continue
    fi
    echo "$document: $line"
    found=$(cd "$tmp/folder" && sh -c "$line"'
      man -w bonus_calculator && manpath 2> /dev/null')
    if [ "$(printf '%s\n' "$found" | head -n 1)" != "$tmp/folder/share/man/man1/bonus_calculator.1" ]; then
      printf '%s: man -w bonus_calculator then finds:\n%s\n' "$at" "$found"
      fail=1
    fi
    after=$(printf '%s\n' "$found" | sed -n 2p)
    if [ "$after" != "$tmp/folder/share/man:$before" ]; then
      printf '%s: man searched %s, and then searches %s\n' "$at" "$before" "$after"
      fail=1
    fi
  done
  ;;
esac
exit $fail
