#!/bin/sh
# Run the program with standard streams that are closed, full or broken.
#
#   streams.sh CASE COMMAND...
#
# Whatever happens to the output, the program writes nothing to standard
# error and exits with status 0.

set -u
# shellcheck source=tests/lib.sh
. "${0%/*}/lib.sh"
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
[ $# -ge 2 ] || usage
stream=$1
shift
runnable "$1"

temporary_dir
printf '250000' > "$tmp/in"

case $stream in
closed-stdin)
  # Nothing can be read, so the amount is 0.
  "$@" <&- > "$tmp/out" 2> "$tmp/err"
  status=$?
  printf '0' > "$tmp/want"
  ;;
closed-stdout)
  "$@" < "$tmp/in" >&- 2> "$tmp/err"
  status=$?
  ;;
full-stdout)
  "$@" < "$tmp/in" > /dev/full 2> "$tmp/err"
  status=$?
  ;;
broken-pipe)
  # The reader of the output pipe is gone before the amount arrives, so
  # the write certainly finds no reader.  The program starts with SIGPIPE's
  # default action, whatever this test inherited (a parent that ignores it
  # would hide a program that dies of it).
  mkfifo "$tmp/out-pipe" "$tmp/in-pipe" || exit 1
  env --default-signal=PIPE "$@" > "$tmp/out-pipe" < "$tmp/in-pipe" 2> "$tmp/err" &
  pid=$!
  exec 3< "$tmp/out-pipe"
  exec 3<&-
  cat "$tmp/in" > "$tmp/in-pipe"
  wait $pid
  status=$?
  ;;
*)
  usage "$stream: no such case"
  ;;
esac

verdict "$status" "$(case_line "$stream"): $stream"
