#!/bin/sh
# Checks on what a release hands out.
#
#   release.sh exe-version WINDRES EXE VERSION
#   release.sh zip CMAKE CPACK BUILD_DIR EXE SCRATCH
#
# SCRATCH is a directory of the test's own, emptied first.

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

fresh() {
  rm -rf "$1"
  mkdir -p "$1"
}

case $check in
exe-version)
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

zip)
  cmake=$1 cpack=$2 build=$3 exe=$4 out=$5
  fresh "$out"
  "$cpack" --config "$build/CPackConfig.cmake" -B "$out" > "$out.log" ||
    { cat "$out.log"; fail "cpack failed"; }
  set -- "$out"/*.zip
  [ $# -eq 1 ] || fail "expected one .zip, found: $*"
  entries=$("$cmake" -E tar tf "$1" | sort)
  echo "$entries"
  name=$(basename "$1" .zip)
  [ "$entries" = "$name/LICENSE
$name/README.md
$name/bonus_calculator.exe" ] || fail "unexpected entries"
  (cd "$out" && sha256sum -c "$name.zip.sha256")
  # Packing leaves the program as it was built.
  (cd "$out" && "$cmake" -E tar xf "$name.zip")
  cmp "$exe" "$out/$name/bonus_calculator.exe"
  ;;

*)
  fail "unknown check $check"
  ;;
esac
