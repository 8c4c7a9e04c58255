#!/bin/sh
# Check that every place that names the version names the one that
# project(VERSION) in CMakeLists.txt sets.
#
#   versions.sh sources SOURCE_DIR VERSION
#   versions.sh exe WINDRES EXE VERSION
#
# sources  the newest entries of debian/changelog and NEWS name VERSION
#          and the same day; the manual page takes its title line from
#          NEWS, and the release command runs this check before it builds
#          anything, so that it refuses a release with a NEWS entry or a
#          changelog entry forgotten.  The last line of a failure names
#          the file and both versions, or both days.
# exe      the Windows program's version resource, which Windows shows in
#          the file's properties, names VERSION, and its other fields are
#          filled in

set -eu
check=$1
shift

fail() {
  echo "$*" >&2
  exit 1
}

# has TEXT LINE-PATTERN: TEXT holds a line matching the extended regular
# expression.
has() {
  printf '%s\n' "$1" | grep -q -E "$2" || fail "no line matches $2"
}

case $check in
sources)
  # A Debian version may carry an epoch and a revision around it.
  source=$1 version=$2
  changelog=$source/debian/changelog
  if command -v dpkg-parsechangelog > /dev/null; then
    debian=$(dpkg-parsechangelog -l "$changelog" -S Version)
    stamp=$(dpkg-parsechangelog -l "$changelog" -S Date)
  else
    debian=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$changelog")
    stamp=$(sed -n '/^ -- .*>  /{s///;p;q;}' "$changelog")
  fi
  debian=${debian#*:}
  debian=${debian%-*}
  # The day as the entry writes it, in its own time zone: "Sun, 20 Dec
  # 2026 00:00:00 +0000" is 2026-12-20.
  day=$(echo "$stamp" | cut -d ' ' -f 2-4)
  debian_date=$(LC_ALL=C date -u -d "$day" +%Y-%m-%d 2> /dev/null) || debian_date=
  heading=$(sed -n '/^\* Noteworthy changes in release /{s///;p;q;}' "$source/NEWS")
  news=${heading%% *}
  news_date=$(echo "$heading" | sed -n 's/^[^ ]* (\([0-9-]*\)).*/\1/p')
  echo "CMakeLists.txt $version; debian/changelog $debian of ${debian_date:-no date}; NEWS $news of ${news_date:-no date}"
  [ "$news" = "$version" ] ||
    fail "NEWS's newest entry is for ${news:-no release}, but project(VERSION) in CMakeLists.txt is $version"
  [ "$debian" = "$version" ] ||
    fail "debian/changelog's newest entry is for ${debian:-no version}, but project(VERSION) in CMakeLists.txt is $version"
  [ -n "$news_date" ] || fail "NEWS's newest entry gives no date as (YYYY-MM-DD)"
  [ "$debian_date" = "$news_date" ] ||
    fail "debian/changelog's newest entry is dated ${debian_date:-$stamp}, but NEWS's $news_date"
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

*)
  fail "unknown check $check"
  ;;
esac
