#!/bin/sh
# The Debian packages of the tools the tests look for, each named where a
# test looks for it, with "needs TOOL PACKAGE" (needs.sh).
#
#   test-tools.sh packages TESTS-DIR
#   test-tools.sh readme README TESTS-DIR
#
# packages  lists them, one a line, for CI to install
# readme    checks the README's line that installs them: it names exactly
#           those packages

set -u
# packages DIR: the packages the scripts in DIR name, one a line.
packages() {
  sed -n 's/^ *needs [^ ]* \([^ ]*\)$/\1/p' "$1"/*.sh | LC_ALL=C sort -u
}
case $1 in
packages)
  packages "$2"
  ;;
readme)
  said=$(sed -n 's/^ *sudo apt-get install //p' "$2" | tr ' ' '\n' | LC_ALL=C sort -u | tr '\n' ' ')
  needed=$(packages "$3" | tr '\n' ' ')
  echo "$2 installs: $said"
  echo "the tests need: $needed"
  [ -n "$needed" ] || { echo "no test names a package it needs"; exit 1; }
  [ "$said" = "$needed" ] || { echo "$2 should install exactly what the tests need"; exit 1; }
  ;;
*)
  echo "unknown mode $1" >&2
  exit 2
  ;;
esac
