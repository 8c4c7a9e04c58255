#!/bin/sh
# Check the texts that the Windows ZIP holds beside the program, as the
# build writes them: Notepad shows them as lines only where each ends in
# CR LF, as plain text only without a terminal's overstrikes (backspaces)
# and escape sequences, and whole in a window of 80 columns, with no word
# hyphenated across two lines.
#
#   windows-texts.sh TEXT...

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
[ $# -ge 1 ] || usage
operands "$@"
files "$@"
cr=$(printf '\r')
fail=0
for text in "$@"; do
  name=${text##*/}
  lines=$(wc -l < "$text")
  if [ "$lines" -eq 0 ] || [ "$(grep -c "$cr\$" "$text")" -ne "$lines" ]; then
    echo "$name: not every line ends in CR LF"
    fail=1
  fi
  if tr -d '\r\n' < "$text" | LC_ALL=C grep -q '[[:cntrl:]]'; then
    echo "$name: holds control characters"
    fail=1
  fi
  tr -d '\r' < "$text" | awk -v name="$name" '
    length($0) > 80 { printf "%s:%d: %d characters wide\n", name, NR, length($0); bad = 1 }
    split_word && /^ *[a-z]/ { printf "%s:%d: a word split across lines\n", name, NR - 1; bad = 1 }
    { split_word = /[a-z]-$/ }
    END { exit bad }
  ' || fail=1
done
exit $fail
