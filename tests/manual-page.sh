#!/bin/sh
# Check the manual page as man(1) shows it.
#
#   manual-page.sh GROFF PAGE VERSION [MANDOC]
#
# The page and its table render with no warning, every line fits in an
# 80-column terminal, and the title line carries VERSION.  Given MANDOC,
# the page also passes mandoc's lint, which knows the man macros' rules
# beyond what groff warns of.

set -u
groff=$1 page=$2 version=$3 mandoc=${4-}
fail=0

if [ -n "$mandoc" ] && ! lint=$("$mandoc" -T lint -W warning "$page" 2>&1); then
  printf 'mandoc -T lint:\n%s\n' "$lint"
  fail=1
fi

if ! warnings=$({ "$groff" -man -ww -z "$page" && "$groff" -t -man -ww -z "$page"; } 2>&1); then
  printf 'groff failed:\n%s\n' "$warnings"
  fail=1
elif [ -n "$warnings" ]; then
  printf 'groff warns:\n%s\n' "$warnings"
  fail=1
fi

# man sets the line length to the terminal's width; -P-cbou leaves plain
# text, one column a character.
if ! text=$("$groff" -t -man -Tascii -P-cbou -rLL=80n -rLT=80n "$page"); then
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
exit $fail
