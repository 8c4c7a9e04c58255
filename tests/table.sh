# shellcheck shell=sh disable=SC2034 # the row_ variables are the callers'
# The table of cases, read.  Sourced by the scripts that use it, so that
# what a row is stands in one place.  A row is
#
#   NAME  "INPUT"  "OUTPUT"  ["REST"]  ARGUMENTS...
#
# as the table's header explains; a line that is empty or starts with #,
# a blank or a tab is no row.  The row_ variables are for the scripts that
# source this one.

# table_names TABLE [NAME]: the name of every row, one a line, or with
# NAME that of the rows called NAME alone.  Where such a row cannot be
# read as one, or names a row named before, it fails instead, with a line
# on standard error for each: TABLE:LINE, the name, and what is wrong
# with it.
table_names() {
  awk -v table="$1" -v only="${2-}" '
    /^[^#[:space:]]/ && (only == "" || $1 == only) {
      quotes = gsub(/"/, "\"")
      why = ""
      if (quotes % 2)
        why = "malformed: a quote that is not closed"
      else if (quotes < 4)
        why = "malformed: too few fields for NAME \"INPUT\" \"OUTPUT\" [\"REST\"] ARGUMENTS..."
      else if ($0 !~ /^[^"[:space:]]+[[:space:]]+"[^"]*"[[:space:]]+"[^"]*"([[:space:]]+"[^"]*")?([[:space:]]+[^"[:space:]]+)*[[:space:]]*$/)
        why = "malformed: not NAME \"INPUT\" \"OUTPUT\" [\"REST\"] ARGUMENTS..., with a blank between fields"
      else if ($1 in first)
        why = "a second row of that name, the first at line " first[$1]
      if (why != "") {
        printf "%s:%d: row %s: %s\n", table, NR, $1, why > "/dev/stderr"
        bad = 1
      }
      if (!($1 in first))
        first[$1] = NR
      names[++count] = $1
    }
    END {
      if (bad)
        exit 1
      for (i = 1; i <= count; ++i)
        print names[i]
    }
  ' "$1"
}

# table_row TABLE NAME: the fields of the row called NAME, as row_input,
# row_output, row_rest and row_args; row_has_rest is "yes" where the row
# gives REST and empty where it does not, and row_number is the row's
# line in TABLE.  Fails where there is no such row, or it is malformed.
table_row() {
  table_names "$1" "$2" > /dev/null || return 1
  row_line='' row_number=0
  while IFS= read -r row_line; do
    row_number=$((row_number + 1))
    case $row_line in
    "$2 "* | "$2	"*) break ;;
    esac
    row_line=
  done < "$1"
  if [ -z "$row_line" ]; then
    echo "$1: no row named $2" >&2
    return 1
  fi
  row_line=${row_line#"$2"}
  row_line=${row_line#*\"}
  row_input=${row_line%%\"*}
  row_line=${row_line#*\"}
  row_line=${row_line#*\"}
  row_output=${row_line%%\"*}
  row_line=${row_line#*\"}
  row_line=${row_line#"${row_line%%[! 	]*}"}
  row_rest='' row_has_rest='' row_args=$row_line
  case $row_line in
  \"*)
    row_line=${row_line#\"}
    row_rest=${row_line%%\"*}
    row_has_rest=yes
    row_args=${row_line#*\"}
    ;;
  esac
}

# row_files DIR: the bytes the row's fields spell, as printf(1) formats,
# in DIR/in (INPUT), DIR/want (OUTPUT) and, where the row gives REST,
# DIR/rest-want.
# shellcheck disable=SC2059 # the fields are printf formats
row_files() {
  printf -- "$row_input" > "$1/in" || return 1
  printf -- "$row_output" > "$1/want" || return 1
  if [ -n "$row_has_rest" ]; then
    printf -- "$row_rest" > "$1/rest-want"
  fi
}

# rest_option WORD: whether WORD is -n, which leaves the rest of the
# input unchecked, for a C library that does not give back at exit what
# it has read ahead.  rest_unchecked is then -n, and otherwise empty.  A
# script that takes -n first shifts it off:
#
#   if rest_option "${1-}"; then shift; fi
rest_option() {
  rest_unchecked=
  [ "$1" = -n ] || return 1
  rest_unchecked=-n
}

# row_scratch TABLE NAME: the row called NAME, read (table_row), and its
# files (row_files) in $tmp, made by temporary_dir of conventions.sh,
# which the script has sourced.  With rest_unchecked -n, the rest goes
# unchecked.
# shellcheck disable=SC2154 # tmp is set by temporary_dir
row_scratch() {
  table_row "$1" "$2" || exit 1
  temporary_dir
  row_files "$tmp" || exit 1
  [ -z "${rest_unchecked-}" ] || rm -f "$tmp/rest-want"
}
