#!/bin/sh
# Check that the program is hardened as a distribution builds its
# programs (the options are in CMakeLists.txt), held to what the flags of
# its own compile command ask for.
#
#   hardening.sh PROGRAM COMPILE_COMMANDS [HARDENING-CHECK-OPTION...]
#
# The compile command is the program's own, not a test program's, in
# COMPILE_COMMANDS; where a flag is given twice, the last one counts.
# - It asks for -fstack-protector-strong.  The program has no array or
#   address-taken local, so it places no canary for hardening-check to
#   find: the flag is the whole check.
# - Optimized, it asks for -D_FORTIFY_SOURCE=2 or more, and hardening-check
#   finds the checked libc calls (the caller says --nofortify where
#   hardening-check cannot see them, in a Clang build).  Unoptimized, as
#   in a Debug build or a Debian one with DEB_BUILD_OPTIONS=noopt, the C
#   library fortifies nothing, so neither is asked.
# - hardening-check finds the rest, less the checks below that are not
#   about the program's own build, each left out where the
#   hardening-check at hand knows it (an older one refuses the option):
#   - control-flow protection: Debian's C start-up files carry no CET
#     marking, in Debian 12 and in unstable alike, and the linker marks a
#     program only where every object it links is marked;
#   - branch protection: the marking of an AArch64 build with
#     -mbranch-protection=standard, left out where the compile command
#     does not ask for it (a build for another processor never can).

set -eu
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
c_locale
[ $# -ge 2 ] || usage
program=$1 commands=$2
shift 2
operands "$program" "$commands"
files "$program" "$commands"
for option in "$@"; do
  case $option in
  --no*) ;;
  *) usage "$option: not a hardening-check option that leaves a check out" ;;
  esac
done
needs hardening-check devscripts

# The program's object is built in its target's directory, named by CMake
# for the target.
command=$(sed -n 's/^ *"command": "\(.*bonus_calculator\.dir\/.*\)",\{0,1\}$/\1/p' "$commands")
if [ -z "$command" ] || [ "$(printf '%s\n' "$command" | wc -l)" -ne 1 ]; then
  echo "$commands: not one compile command for the program"
  exit 1
fi
echo "compile command: $command"
optimize=0 fortify=0 protector='' branch=''
for word in $command; do
  case $word in
  -O0) optimize=0 ;;
  -O*) optimize=1 ;;
  -D_FORTIFY_SOURCE) fortify=1 ;;
  -D_FORTIFY_SOURCE=*) fortify=${word#*=} ;;
  -U_FORTIFY_SOURCE) fortify=0 ;;
  -fstack-protector*|-fno-stack-protector) protector=$word ;;
  -mbranch-protection=*) branch=${word#*=} ;;
  esac
done
if [ "$protector" != -fstack-protector-strong ]; then
  echo "$commands: the program's compile command lacks -fstack-protector-strong"
  exit 1
fi
if [ "$optimize" = 0 ]; then
  echo "unoptimized: fortified calls are not asked for, nor checked"
  set -- "$@" --nofortify
elif ! [ "$fortify" -ge 2 ] 2> /dev/null; then
  echo "$commands: the program's compile command optimizes, but lacks -D_FORTIFY_SOURCE=2"
  exit 1
fi

knows=$(hardening-check --help 2>&1 || true)
leave_out() {
  if printf '%s\n' "$knows" | grep -q -e "^ *$1,"; then
    echo "left out: $2"
    options="$options $1"
  fi
}
options=
leave_out --nocfprotection "control-flow protection, which Debian's start-up files do not carry"
if [ "$branch" != standard ]; then
  leave_out --nobranchprotection "branch protection, which the compile command does not ask for"
fi
# shellcheck disable=SC2086 # the options are words
hardening-check --nostackprotector $options "$@" "$program"
