# shellcheck shell=sh
# Sourced by the tests that need a tool beyond the build's own.
#
#   needs TOOL PACKAGE
#
# Goes on where TOOL is on PATH.  Otherwise it names the Debian package
# that brings TOOL and exits 77, which CTest shows as skipped (the test's
# SKIP_RETURN_CODE), or, with CI=true in the environment, exits 1: CI
# installs every tool, so a tool missing there is a missing install step.

needs() {
  command -v "$1" > /dev/null 2>&1 && return 0
  echo "needs $1, from the Debian package $2: apt-get install $2"
  if [ "${CI-}" = true ]; then
    echo "CI=true: the test fails rather than being skipped"
    exit 1
  fi
  exit 77
}
