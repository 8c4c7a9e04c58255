#!/bin/sh
# Check the manual page as the build fills it in.
#
#   manual-page.sh render PAGE VERSION
#   manual-page.sh lint PAGE
#
# render  the page and its table render with groff and no warning, every
#         line fits in an 80-column terminal, as man(1) shows it, and the
#         title line carries VERSION
# lint    the page passes mandoc's lint, which knows the man macros' rules
#         beyond what groff warns of

set -u
# The tools this reads run in the C locale, whatever the caller's, so
# that they write what it expects, untranslated.
LC_ALL=C
export LC_ALL
# shellcheck source=tests/needs.sh
. "${0%/*}/needs.sh"
check=$1 page=$2
fail=0

case $check in
render)
  version=$3
  needs groff groff-base
  if ! warnings=$({ groff -man -ww -z "$page" && groff -t -man -ww -z "$page"; } 2>&1); then
    printf 'groff failed:\n%s\n' "$warnings"
    fail=1
  elif [ -n "$warnings" ]; then
    printf 'groff warns:\n%s\n' "$warnings"
    fail=1
  fi
  # man sets the line length to the terminal's width; -P-cbou leaves plain
  # text, one column a character.
  if ! text=$(groff -t -man -Tascii -P-cbou -rLL=80n -rLT=80n "$page"); then
    echo "groff failed to render the page"
    fail=1
  fi
  wide=$(printf '%s\n' "$text" | grep -n '.\{81\}')
  if [ -n "$wide" ]; then
    printf 'wider than 80 columns:\n%s\n' "$wide"
    fail=1
  fi
  if ! grep -q "^\.TH .* \"bonus_calculator $version\" " "$page"; then
    echo ".TH does not carry the version $version"
    fail=1
  fi
  ;;
lint)
  needs mandoc mandoc
  if ! lint=$(mandoc -T lint -W warning "$page" 2>&1); then
    printf 'mandoc -T lint:\n%s\n' "$lint"
    fail=1
  fi
  ;;
*)
  echo "unknown check $check" >&2
  exit 2
  ;;
esac
exit $fail
