#!/bin/sh
# Start or stop the Wine server that runs the Windows build's tests.
#
#   wine.sh start|stop
#
# start makes the prefix (WINEPREFIX) if it is new and leaves a server
# running for the whole test run, so that each case starts in tens of
# milliseconds rather than seconds.

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
[ $# -eq 1 ] || usage
case $1 in
start)
  [ -n "${WINEPREFIX-}" ] || usage "WINEPREFIX is not set"
  # A server left from an earlier run would refuse to become persistent.
  wineserver --kill 2> /dev/null
  # The server and the services that wineboot starts outlive this script:
  # they must not hold on to its output, or the test would never end.
  log=$WINEPREFIX.log
  mkdir -p "$WINEPREFIX" || exit 1
  if ! { wineserver --persistent && wineboot --init; } < /dev/null > "$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  ;;
stop)
  wineserver --kill
  ;;
*)
  usage "$1: no such command"
  ;;
esac
