#!/bin/sh
# Check the README's line that installs what the tests need beyond the
# build: it names exactly the Debian packages that the tests name where
# they look for their tools, each with "needs TOOL PACKAGE" (needs.sh).
#
#   test-tools.sh README TESTS-DIR

set -u
readme=$1
set -- "$2"/*.sh
said=$(sed -n 's/^ *sudo apt-get install //p' "$readme" | tr ' ' '\n' | LC_ALL=C sort -u | tr '\n' ' ')
needed=$(sed -n 's/^ *needs [^ ]* \([^ ]*\)$/\1/p' "$@" | LC_ALL=C sort -u | tr '\n' ' ')
echo "$readme installs: $said"
echo "the tests need:  $needed"
[ -n "$needed" ] || { echo "no test names a package it needs"; exit 1; }
[ "$said" = "$needed" ] || { echo "$readme should install exactly what the tests need"; exit 1; }
