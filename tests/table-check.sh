#!/bin/sh
# The reader of the table of cases (table.sh), on a table of its own:
# each malformed row, and a second row of a name, is refused with its
# line and what is wrong with it, and so is the table as a whole, while a
# row that is well formed is still read, field by field.
#
#   table-check.sh

set -u
set -f
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
[ $# -eq 0 ] || usage
me=$0
case $me in /*) ;; *) me=$PWD/$me ;; esac
# at TEXT: where a failure stands, the fixture's first line in this
# script that starts with TEXT.
at() {
  line_of "$me" "^$1"
}
temporary_dir
cd "$tmp" || exit 1

cat > table << 'EOF_TABLE'
# A header, and rows after a blank line.

good.plain     "250000"      "20000"
good.rest      "1 x"  "0"    " x"   -a   b
unclosed.input "250000       "20000"
unclosed.rest  "1"           "0"    "x
too-few        "250000"
no-fields      250000 20000
joined         "1""0"
good.plain     "1"           "0"
EOF_TABLE
cat > want << 'EOF_WANT'
table:5: row unclosed.input: malformed: a quote that is not closed
table:6: row unclosed.rest: malformed: a quote that is not closed
table:7: row too-few: malformed: too few fields for NAME "INPUT" "OUTPUT" ["REST"] ARGUMENTS...
table:8: row no-fields: malformed: too few fields for NAME "INPUT" "OUTPUT" ["REST"] ARGUMENTS...
table:9: row joined: malformed: not NAME "INPUT" "OUTPUT" ["REST"] ARGUMENTS..., with a blank between fields
table:10: row good.plain: a second row of that name, the first at line 3
EOF_WANT

fail=0
if table_names table > names 2> got; then
  echo "$(at "cat > table"): table_names read the table with its malformed rows:"
  cat names
  fail=1
fi
if ! cmp -s got want; then
  echo "$(at "cat > want"): table_names said:"
  cat got
  echo "where it should say:"
  cat want
  fail=1
fi

# Each malformed row, asked for by name, is refused with its own line.
for name in unclosed.input unclosed.rest too-few no-fields joined; do
  if table_row table "$name" 2> got; then
    echo "$(at "$name "): table_row read the malformed row $name"
    fail=1
  elif ! grep -F ": row $name: " want | cmp -s - got; then
    echo "$(at "$name "): table_row $name said:"
    cat got
    fail=1
  fi
done

# A well-formed row is read as before; its arguments are words, split as
# run-case.sh splits them, here joined by one blank.
if ! table_row table good.rest; then
  echo "$(at "good.rest "): table_row refused the row good.rest"
  fail=1
else
  # shellcheck disable=SC2086 # the row's arguments, a word each
  set -- $row_args
  if [ "$row_number:$row_input:$row_output:$row_has_rest:$row_rest:$*" != "4:1 x:0:yes: x:-a b" ]; then
    echo "$(at "good.rest "): table_row read good.rest as: line $row_number, input \"$row_input\"," \
      "output \"$row_output\", rest \"$row_rest\" (given: \"$row_has_rest\"), arguments \"$row_args\""
    fail=1
  fi
fi
[ "$fail" -eq 0 ] && echo "table.sh refuses each malformed row of its fixture, with its line"
exit $fail
