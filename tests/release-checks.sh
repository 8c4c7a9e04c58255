#!/bin/sh
# Checks on what a release hands out: its version, the installed tree,
# the hardened program, the source release, the Debian package and the
# Windows archive.
#
#   release-checks.sh version SOURCE_DIR VERSION
#   release-checks.sh install CMAKE BUILD_DIR SCRATCH FILES [EMULATOR...]
#   release-checks.sh hardening PROGRAM COMPILE_COMMANDS [HARDENING-CHECK-OPTION...]
#   release-checks.sh exe-version WINDRES EXE VERSION
#   release-checks.sh archive CMAKE CPACK BUILD_DIR SCRATCH ENTRIES PROGRAM [BUILT]
#   release-checks.sh distcheck CMAKE CTEST BUILD_DIR SCRATCH NAME SOURCE_DIR FILES
#   release-checks.sh deb SOURCE_DIR SCRATCH
#   release-checks.sh lintian SCRATCH
#   release-checks.sh autopkgtest SCRATCH
#   release-checks.sh uncommitted MAKE-RELEASE SOURCE_DIR SCRATCH
#
# SCRATCH is a directory of the test's own, emptied first (deb leaves its
# packages there for lintian and autopkgtest).  Exit status 77 means that
# the check cannot run here, or, for autopkgtest, which installs the
# package on this machine, that it was not asked for with
# BONUS_CALCULATOR_INSTALL_TESTS=yes.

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

# words: the lines of standard input, sorted, as one word.
words() {
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# exactly WHAT WANT: the paths on standard input, one a line, are those of
# WANT, a sorted list as one word, and no others.
exactly() {
  got=$(words)
  echo "$1: $got"
  [ "$got" = "$2" ] || fail "expected exactly: $2"
}

# files DIR: every file below DIR, one a line.
files() {
  (cd "$1" && find . -type f | sed 's|^\./||')
}

# entries CMAKE ARCHIVE NAME: every file ARCHIVE holds below NAME/, one a
# line.
entries() {
  "$1" -E tar tf "$2" | grep -v '/$' | sed "s|^$3/||"
}

# answers COMMAND...: the program, as COMMAND runs it, pays 20000 on
# 250000.
answers() {
  [ "$(printf 250000 | "$@")" = 20000 ] || fail "$* gives the wrong answer"
}

case $check in
version)
  # The newest entries of the Debian changelog and of NEWS name the
  # project's VERSION and the same day.  A Debian version may carry an
  # epoch and a revision around it.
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
  [ "$debian" = "$version" ] || fail "debian/changelog is at ${debian:-no version}, not $version"
  [ "$news" = "$version" ] || fail "NEWS is at ${news:-no release}, not $version"
  [ -n "$news_date" ] || fail "the newest NEWS entry gives no date as (YYYY-MM-DD)"
  [ "$debian_date" = "$news_date" ] ||
    fail "debian/changelog's newest entry is dated ${debian_date:-$stamp}, NEWS's $news_date"
  ;;

install)
  # FILES: what must be installed and nothing else, sorted, one word.
  cmake=$1 build=$2 prefix=$3 want=$4
  shift 4
  fresh "$prefix"
  "$cmake" --install "$build" --prefix "$prefix"
  files "$prefix" | exactly installed "$want"
  answers "$@" "$prefix/bin/bonus_calculator"
  ;;

hardening)
  program=$1 commands=$2
  shift 2
  # The program has no array or address-taken local, so
  # -fstack-protector-strong places no canary for hardening-check to find;
  # the flag is checked on the compile command instead, and so is
  # fortification, which hardening-check cannot see in a Clang build.
  # Debian 12's C start-up files carry no CET marking, so no program
  # linked with them shows control-flow protection.
  for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2; do
    grep -q -e "\"command\": .* $flag .*bonus_calculator\\.cpp" "$commands" ||
      fail "not compiled with $flag"
  done
  hardening-check --nostackprotector --nocfprotection "$@" "$program"
  ;;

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

archive)
  # ENTRIES: all the archive holds below its top directory, sorted, one
  # word.  BUILT, where given, is what the packed PROGRAM must be to the
  # byte (packing must not re-stamp the .exe); otherwise the packed
  # PROGRAM must answer.
  cmake=$1 cpack=$2 build=$3 out=$4 want=$5 program=$6 built=${7-}
  fresh "$out"
  "$cpack" --config "$build/CPackConfig.cmake" -B "$out" > "$out.log" ||
    { cat "$out.log"; fail "cpack failed"; }
  path=
  for file in "$out"/*.zip "$out"/*.tar.gz; do
    [ -e "$file" ] || continue
    [ -z "$path" ] || fail "more than one archive in $out"
    path=$file
  done
  [ -n "$path" ] || fail "no archive in $out"
  archive=${path##*/}
  name=${archive%.zip}
  name=${name%.tar.gz}
  (cd "$out" && sha256sum -c "$archive.sha256")
  entries "$cmake" "$path" "$name" | exactly "$archive holds" "$want"
  (cd "$out" && "$cmake" -E tar xf "$archive")
  if [ -n "$built" ]; then
    cmp "$built" "$out/$name/$program"
  else
    answers "$out/$name/$program"
  fi
  # Text for Windows, which Notepad shows as lines only where each ends
  # in CR LF, and as plain text only without a terminal's overstrikes
  # (backspaces) and escape sequences.
  cr=$(printf '\r')
  for text in "$out/$name"/*.txt; do
    [ -e "$text" ] || continue
    lines=$(wc -l < "$text")
    [ "$lines" -gt 0 ] && [ "$(grep -c "$cr\$" "$text")" -eq "$lines" ] ||
      fail "not every line of ${text##*/} ends in CR LF"
    ! tr -d '\r\n' < "$text" | LC_ALL=C grep -q '[[:cntrl:]]' ||
      fail "${text##*/} holds control characters"
  done
  ;;

distcheck)
  # The source release on its own.  NAME.tar.gz, as the dist target packs
  # it, holds the files of the last commit and nothing else; unpacked in
  # SCRATCH it configures, builds, passes the default suite and installs
  # exactly FILES, so that a file left out of it shows.
  cmake=$1 ctest=$2 build=$3 out=$4 name=$5 source=$6 want=$7
  fresh "$out"
  "$cmake" --build "$build" --target dist
  archive=$name.tar.gz
  (cd "$build" && sha256sum -c "$archive.sha256")
  entries "$cmake" "$build/$archive" "$name" |
    exactly "$archive holds" "$(git -C "$source" ls-tree -r --name-only HEAD | words)"
  (cd "$out" && "$cmake" -E tar xf "$build/$archive")
  # Unpacked anywhere else the release is in no git clone; nor is it here.
  GIT_CEILING_DIRECTORIES=$out
  export GIT_CEILING_DIRECTORIES
  cd "$out/$name"
  # Built and tested as a user would, with the presets it carries; the
  # packages would build this tree again from inside its own test.
  if ! { "$cmake" --preset default -DTEST_PACKAGES=OFF &&
    "$cmake" --build --preset default && "$ctest" --preset default
  } > "$out/build.log" 2>&1; then
    tail -n 100 "$out/build.log"
    fail "the unpacked $name fails to build or to pass its tests"
  fi
  grep -E '^[0-9]+% tests passed' "$out/build.log"
  "$cmake" --install build/default --prefix "$out/install" > /dev/null
  files "$out/install" | exactly installed "$want"
  answers "$out/install/bin/bonus_calculator"
  ;;

deb)
  source=$1 out=$2
  fresh "$out"
  # dpkg-buildpackage writes beside the tree it builds: build a copy,
  # without the build trees, this test's own among them.
  mkdir "$out/bonus-calculator"
  tar -C "$source" --exclude-vcs --exclude=./build --exclude="./${out#"$source"/}" -cf - . |
    tar -C "$out/bonus-calculator" -xf -
  (cd "$out/bonus-calculator" && dpkg-buildpackage -us -uc) > "$out/build.log" 2>&1 ||
    { tail -n 100 "$out/build.log"; fail "dpkg-buildpackage failed"; }
  grep -E '^[0-9]+% tests passed|^dpkg-deb: building' "$out/build.log"
  set -- "$out"/bonus-calculator_*.deb
  [ $# -eq 1 ] || fail "expected one .deb, found: $*"
  dpkg-deb -I "$1"
  contents=$(dpkg-deb -c "$1")
  echo "$contents"
  files=$(printf '%s\n' "$contents" | grep -v '^d' | sed 's/.* \.\//\//' | sort)
  [ "$files" = "/usr/bin/bonus_calculator
/usr/share/doc/bonus-calculator/changelog.gz
/usr/share/doc/bonus-calculator/copyright
/usr/share/man/man1/bonus_calculator.1.gz" ] || fail "unexpected files: $files"
  has "$(dpkg-deb -f "$1" Depends)" 'libc6'
  # Built with Debian's hardening flags; the stack protector and
  # control-flow protection cannot show, as under hardening above.
  if command -v hardening-check > /dev/null; then
    dpkg-deb -x "$1" "$out/contents"
    hardening-check --nostackprotector --nocfprotection "$out/contents/usr/bin/bonus_calculator"
  fi
  ;;

lintian)
  # Also how the release command checks the packages it makes.
  out=$1
  set -- "$out"/bonus-calculator_*.changes
  [ -e "$1" ] || fail "no .changes in $out"
  lintian --info --display-info --pedantic --fail-on error,warning "$1"
  ;;

autopkgtest)
  out=$1
  if [ "${BONUS_CALCULATOR_INSTALL_TESTS-}" != yes ]; then
    echo "installs bonus-calculator on this machine and removes it again:"
    echo "run with BONUS_CALCULATOR_INSTALL_TESTS=yes in the environment to ask for it"
    exit 77
  fi
  [ "$(id -u)" -eq 0 ] || { echo "needs root to install the package"; exit 77; }
  # Only on a machine without the package, which is removed again
  # however the test ends.
  if dpkg-query -W -f='${Status}' bonus-calculator 2> /dev/null | grep -q -v 'not-installed'; then
    echo "bonus-calculator is installed already; left as it is"
    exit 77
  fi
  trap 'dpkg --purge bonus-calculator > /dev/null 2>&1 || true' EXIT
  trap 'exit 130' HUP INT TERM
  set -- "$out"/bonus-calculator_*.deb
  [ -e "$1" ] || fail "no .deb in $out"
  autopkgtest "$1" "$out/bonus-calculator" -- null
  dpkg --purge bonus-calculator
  trap - EXIT
  for path in /usr/bin/bonus_calculator /usr/share/man/man1/bonus_calculator.1.gz \
    /usr/share/doc/bonus-calculator; do
    [ ! -e "$path" ] || fail "$path is left after removal"
  done
  ;;

uncommitted)
  # The release command refuses a clone with an edit and a new file that
  # are not committed, names both, and leaves no release behind, not even
  # an earlier one.
  maker=$1 source=$2 out=$3
  fresh "$out"
  git clone --quiet "$source" "$out/clone"
  echo >> "$out/clone/NEWS"
  : > "$out/clone/new-file"
  mkdir "$out/release"
  : > "$out/release/stale"
  if sh "$maker" "$out/clone" "$out/none.tar.gz" "$out/release" > "$out/log" 2>&1; then
    cat "$out/log"
    fail "the release was made from a work tree with changes"
  fi
  cat "$out/log"
  grep -q 'M NEWS' "$out/log" && grep -q '?? new-file' "$out/log" ||
    fail "the changes are not named"
  [ ! -e "$out/release" ] || fail "$out/release is left"
  ;;

*)
  fail "unknown check $check"
  ;;
esac
