#!/bin/sh
# Check that the program is hardened as a distribution builds its
# programs (the options are in CMakeLists.txt).
#
#   hardening.sh PROGRAM COMPILE_COMMANDS [HARDENING-CHECK-OPTION...]
#
# The program has no array or address-taken local, so
# -fstack-protector-strong places no canary for hardening-check to find;
# the flag is checked on the compile command instead, and so is
# fortification, which hardening-check cannot see in a Clang build.
# Debian 12's C start-up files carry no CET marking, so no program linked
# with them shows control-flow protection.

set -eu
# The tools this reads run in the C locale, whatever the caller's, so
# that they write what it expects, untranslated.
LC_ALL=C
export LC_ALL
# shellcheck source=tests/needs.sh
. "${0%/*}/needs.sh"
program=$1 commands=$2
shift 2
needs hardening-check devscripts
for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2; do
  if ! grep -q -e "\"command\": .* $flag .*bonus_calculator\\.cpp" "$commands"; then
    echo "not compiled with $flag"
    exit 1
  fi
done
hardening-check --nostackprotector --nocfprotection "$@" "$program"
