#!/bin/sh
# Check that every place that names the version names the one that
# project(VERSION) in CMakeLists.txt sets.
#
#   versions.sh sources SOURCE_DIR VERSION
#   versions.sh release SOURCE_DIR VERSION
#   versions.sh exe WINDRES EXE VERSION
#
# sources  NEWS's newest entry and debian/changelog's name VERSION, and
#          the changelog's first entry for VERSION is of the day of NEWS's;
#          the manual page takes its title line from NEWS.  Later entries
#          of the changelog may add a Debian-only part to VERSION: an
#          epoch before it, and after it a revision (-1) or a suffix (+b1
#          for a binary rebuild, +nmu1 for a non-maintainer upload), since
#          they change nothing of the release.  A failure is the last
#          line, FILE:LINE, and both versions, or both days.
# release  the same, and the changelog's newest entry is VERSION itself,
#          which the release's .deb is named by; the release command runs
#          this check before it builds anything, so that it refuses a
#          release with a NEWS entry or a changelog entry forgotten
# exe      the Windows program's version resource, which Windows shows in
#          the file's properties, names VERSION, and its other fields are
#          filled in

set -eu
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
c_locale
check=${1-}
case $check in
sources | release)
  [ $# -eq 3 ] || usage
  operands "$2" "$3"
  directories "$2"
  files "$2/NEWS" "$2/debian/changelog"
  ;;
exe)
  [ $# -eq 4 ] || usage
  operands "$2" "$3" "$4"
  runnable "$2"
  files "$3"
  ;;
*) usage ${1:+"$1: no such check"} ;;
esac
shift

fail() {
  echo "$*"
  exit 1
}

# has TEXT LINE-PATTERN: TEXT, the .exe's version resource, holds a line
# matching the extended regular expression.
has() {
  printf '%s\n' "$1" | grep -q -E "$2" || fail "$exe: its version resource has no line matching $2"
}

case $check in
sources | release)
  source=$1 version=$2
  changelog=$source/debian/changelog
  # Each entry of the changelog, newest first: its version, the line that
  # dates it and the day, as the entry writes it, in its own time zone
  # ("Sun, 20 Dec 2026 00:00:00 +0000" is 2026-12-20), or no date.
  entries=$(awk '
    /^[^ \t]/ && match($0, /\([^)]*\)/) { version = substr($0, RSTART + 1, RLENGTH - 2) }
    /^ -- .*>  / { sub(/^ -- .*>  /, ""); print version, NR, $2, $3, $4 }
  ' "$changelog" | while read -r entry line day month year; do
    echo "$entry $line $(date -u -d "$day $month $year" +%Y-%m-%d 2> /dev/null || echo none)"
  done)
  newest=$(echo "$entries" | sed -n '1s/ .*//p')
  # upstream DEBIAN-VERSION: the release's own version in a Debian one.
  upstream() {
    set -- "${1#*:}"
    echo "${1%%[-+]*}"
  }
  debian=$(upstream "$newest")
  # The oldest entry for the release, where it was first packaged.
  first=$(echo "$entries" | while read -r entry line date; do
    [ "$(upstream "$entry")" != "$version" ] || echo "$line $date"
  done | tail -n 1)
  first_line=${first%% *} first_date=${first#* }
  heading=$(sed -n '/^\* Noteworthy changes in release /{s///;p;q;}' "$source/NEWS")
  news=${heading%% *}
  news_date=$(echo "$heading" | sed -n 's/^[^ ]* (\([0-9-]*\)).*/\1/p')
  echo "CMakeLists.txt $version; debian/changelog ${newest:-no entry}, first for $version on ${first_date:-no day}; NEWS $news of ${news_date:-no date}"
  news_at=$(line_of "$source/NEWS" '^\* Noteworthy changes in release ')
  [ "$news" = "$version" ] ||
    fail "$news_at: NEWS's newest entry is for ${news:-no release}, but project(VERSION) in CMakeLists.txt is $version"
  [ "$debian" = "$version" ] ||
    fail "$changelog:1: the newest entry is for ${newest:-no version}, but project(VERSION) in CMakeLists.txt is $version"
  [ -n "$news_date" ] || fail "$news_at: NEWS's newest entry gives no date as (YYYY-MM-DD)"
  [ "$first_date" = "$news_date" ] ||
    fail "$changelog:${first_line:-1}: the first entry for $version is dated ${first_date:-no day}, but NEWS's $news_date"
  [ "$check" = sources ] || [ "$newest" = "$version" ] ||
    fail "$changelog:1: the newest entry is $newest, a Debian-only version, but a release of $version packages $version"
  ;;

exe)
  windres=$1 exe=$2 version=$3
  resource=$("$windres" -i "$exe" -O rc)
  echo "$resource"
  fields=$(echo "$version" | tr . ,)
  has "$resource" "^ *FILEVERSION $(echo "$fields" | sed 's/,/, /g'), 0$"
  has "$resource" "^ *PRODUCTVERSION $(echo "$fields" | sed 's/,/, /g'), 0$"
  for value in "FileVersion\", \"$version.0" "ProductVersion\", \"$version.0" \
    'FileDescription", "[^"]+' 'ProductName", "bonus_calculator' \
    'InternalName", "bonus_calculator' \
    'OriginalFilename", "bonus_calculator\.exe' \
    'LegalCopyright", "Copyright \(c\) [0-9]{4} The bonus_calculator developers'; do
    has "$resource" "^ *VALUE \"$value\"\$"
  done
  ;;

esac
