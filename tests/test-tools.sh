#!/bin/sh
# The Debian packages of the tools the tests look for, each named where a
# test looks for it, with "needs TOOL PACKAGE", or "wants TOOL PACKAGE"
# where it does without the tool in a way of its own, as the checks of
# the documents do without bwrap (document-checks.sh).
#
#   test-tools.sh packages TESTS-DIR
#   test-tools.sh readme README TESTS-DIR
#   test-tools.sh control DEBIAN-CONTROL TESTS-DIR
#
# packages  lists them, one a line, for CI to install
# readme    checks the README's line that installs them: it names exactly
#           those packages
# control   checks the Debian package's Build-Depends for its tests, those
#           marked <!nocheck>: they are exactly those packages, so that
#           the package's own run of the suite skips none

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
mode=${1-}
case $mode in
packages)
  [ $# -eq 2 ] || usage
  operands "$2"
  directories "$2"
  ;;
readme | control)
  [ $# -eq 3 ] || usage
  operands "$2" "$3"
  files "$2"
  directories "$3"
  ;;
*) usage ${1:+"$1: no such mode"} ;;
esac
# packages DIR: the packages the scripts in DIR name, one a line.  A
# line of wants may go on with what the script does without the tool.
packages() {
  sed -n -e 's/^ *needs [^ ]* \([^ ]*\)$/\1/p' -e 's/^ *wants [^ ]* \([^ ]*\)\( ||.*\)\{0,1\}$/\1/p' \
    "$1"/*.sh | LC_ALL=C sort -u
}
# same WHAT SAID TESTS-DIR FAILURE: SAID, packages one a line, are
# exactly those the tests need; WHAT is what says so, and FAILURE the
# line that says it does not.
same() {
  said=$(printf '%s\n' "$2" | sed '/^$/d' | LC_ALL=C sort -u | words)
  needed=$(packages "$3" | words)
  echo "$1: $said"
  echo "the tests need: $needed"
  [ -n "$needed" ] || { echo "$3: no test names a package it needs"; exit 1; }
  [ "$said" = "$needed" ] || { echo "$4"; exit 1; }
}
case $mode in
packages)
  packages "$2"
  ;;
readme)
  same "$2 installs" "$(sed -n 's/^ *sudo apt-get install //p' "$2" | tr ' ' '\n')" "$3" \
    "$(line_of "$2" '^ *sudo apt-get install '): should install exactly what the tests need"
  ;;
control)
  # The field and its continuation lines, one relation a line; the name
  # is a relation's first word, less an architecture it is asked for
  # (mandoc:native, a tool run on the machine that builds): its
  # alternatives, if any, name the same tool.
  depends=$(awk '
    /^[^ \t]/ { field = /^Build-Depends:/ }
    field { sub(/^Build-Depends:/, ""); print }
  ' "$2" | tr ',' '\n' | sed -n 's/^[[:space:]]*\([^[:space:]:]*\)[^[:space:]]*.*<!nocheck>.*/\1/p')
  same "$2's Build-Depends <!nocheck>" "$depends" "$3" \
    "$(line_of "$2" '^Build-Depends:'): should build-depend <!nocheck> on exactly what the tests need"
  ;;
esac
