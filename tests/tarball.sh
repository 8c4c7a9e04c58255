#!/bin/sh
# Make the static program's tarball from a build directory and check it:
# its SHA256 file, that it holds the program, the manual page, README.md
# and LICENSE and nothing else, and that the program it holds runs.
#
#   tarball.sh CPACK BUILD-DIR NAME

set -eu
cpack=$1 build=$2 name=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$tmp" > "$tmp/cpack.log" ||
  { cat "$tmp/cpack.log"; exit 1; }

cd "$tmp"
sha256sum -c "$name.tar.gz.sha256"

tar -tzf "$name.tar.gz" | grep -v '/$' | sort > contents
sort > want <<LIST
$name/LICENSE
$name/README.md
$name/bin/bonus_calculator
$name/share/man/man1/bonus_calculator.1
LIST
if ! cmp -s contents want; then
  echo "the tarball holds:"
  cat contents
  echo "expected:"
  cat want
  exit 1
fi

tar -xzf "$name.tar.gz"
[ "$(printf 250000 | "$name/bin/bonus_calculator")" = 20000 ]
