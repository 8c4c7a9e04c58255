#!/bin/sh
# Run the program with standard streams that cannot be read or written.
#
#   streams.sh [-w] CASE COMMAND...
#
# A failed read, of a closed standard input or of a directory, writes no
# bonus; a failed write, to a closed or full standard output or to a pipe
# whose reader has gone, loses it.  Either way the program writes one
# line on standard error, naming itself, what failed and the C library's
# reason, and exits with status 1; with standard error closed too, the
# status is still 1.  A broken pipe is a failed write like the others,
# not a signal that ends the program.  -w: the program runs under Wine,
# whose C runtime gives reasons of its own, less precise than a POSIX C
# library's, and ends the line with CR LF; and where both standard
# output and standard error are closed, Wine ends the program with status
# 0 as it writes its message, before main returns, so there the status is
# shown, not checked.

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
wine=no
if [ "${1-}" = -w ]; then
  wine=yes
  shift
fi
[ $# -ge 2 ] || usage
stream=$1
shift
operands "$stream"
runnable "$1"

temporary_dir
printf '250000' > "$tmp/in"
# fails WHAT REASON WINE-REASON: the line on standard error for a failure
# to WHAT (read the amount, write the bonus), for the C library's REASON,
# or, under Wine, its C runtime's WINE-REASON.
fails() {
  if [ "$wine" = yes ]; then
    printf 'bonus_calculator: cannot %s: %s\r\n' "$1" "$3"
  else
    printf 'bonus_calculator: cannot %s: %s\n' "$1" "$2"
  fi > "$tmp/err-want"
}

case $stream in
closed-stdin)
  "$@" <&- > "$tmp/out" 2> "$tmp/err"
  status=$?
  : > "$tmp/want"
  fails "read the amount" "Bad file descriptor" "Invalid argument"
  ;;
directory-stdin)
  mkdir "$tmp/directory" || exit 1
  "$@" < "$tmp/directory" > "$tmp/out" 2> "$tmp/err"
  status=$?
  : > "$tmp/want"
  fails "read the amount" "Is a directory" "Invalid argument"
  ;;
closed-stdout)
  "$@" < "$tmp/in" >&- 2> "$tmp/err"
  status=$?
  fails "write the bonus" "Bad file descriptor" "Bad file descriptor"
  ;;
full-stdout)
  "$@" < "$tmp/in" > /dev/full 2> "$tmp/err"
  status=$?
  fails "write the bonus" "No space left on device" "No space left on device"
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
  fails "write the bonus" "Broken pipe" "Invalid argument"
  ;;
closed-stdout-stderr)
  "$@" < "$tmp/in" >&- 2>&-
  status=$?
  : > "$tmp/err"
  if [ "$wine" = yes ]; then
    echo "$(case_line "$stream"): $stream: under Wine, which ends the program here as it" \
      "writes its message, the exit status was $status; not checked"
    exit 0
  fi
  ;;
*)
  usage "$stream: no such case"
  ;;
esac

verdict "$status" "$(case_line "$stream"): $stream" 1
