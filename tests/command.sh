# shellcheck shell=sh
# Sourced by the tests that are handed a command of several words, such
# as the program behind its emulator, and must run it from where the
# words cannot be kept apart, or from another directory.
#
#   write_command FILE WORD...
#
# Writes FILE, a script that runs WORD... with its own arguments after
# them, each word kept whole, blanks and quotes in it too.

write_command() {
  command_file=$1
  shift
  {
    echo '#!/bin/sh'
    printf 'exec'
    for word in "$@"; do
      printf " '%s'" "$(printf '%s' "$word" | sed "s/'/'\\\\''/g")"
    done
    echo ' "$@"'
  } > "$command_file" && chmod +x "$command_file"
}
