#!/bin/sh
# The release command, run by the release target: every archive of a
# release of SOURCE_DIR's last commit, made and checked, into one folder
# with one SHA256SUMS over them.
#
#   make-release.sh SOURCE_DIR VERSION OUT
#   make-release.sh --needs
#   make-release.sh --archives
#
# VERSION is the one project() sets.  --needs lists the tools the release
# runs, each with the Debian package that brings it, as TOOL:PACKAGE; the
# package may hold a colon (wine32:i386, which wine needs to run a 32-bit
# program).  --archives lists the presets whose programs the release packs
# into archives of their own, beside the Debian package's.
#
# It refuses, before it makes anything and with the reason in its last
# line, where a tool or a Build-Depends of the Debian package is missing
# (naming the packages to install), where NEWS or debian/changelog do not
# name VERSION and one day (tests/versions.sh), or where the work tree has
# changes that are not committed: the release is of the last commit, so
# they would be left out of every archive.
#
# Then, in a scratch directory:
#
# - The source release: the last commit, packed by cmake/dist.cmake.
#   Unpacked, it holds exactly the files of the commit, and it
#   configures, builds and passes its usual suite on its own, with the
#   presets it carries, as its users build it.
# - The Debian packages for this machine, built from the unpacked source
#   release (dpkg-buildpackage -us -uc -b, which runs the usual suite
#   unless DEB_BUILD_OPTIONS says nocheck) and checked as Debian checks
#   an upload, with lintian.  The .deb holds exactly the program, its
#   manual page, copyright and changelog; it depends on the C library;
#   its program passes every row of the table of cases (the package's
#   suite has checked that it is hardened, link.hardened).
# - The Windows ZIP and the static tarball, built from the unpacked
#   source release with their presets and packed by cpack.  Each holds
#   exactly what its build installs, and what its README lists under
#   "This folder holds:", and packing leaves its program as it was
#   built: the .exe byte for byte.  The program of each, as
#   unpacked, passes every row of the table of cases, the .exe under
#   Wine.
#
# OUT is emptied first, and only once all of them are made and checked
# does it get them, the source release and SHA256SUMS, and nothing else:
# a release that fails publishes nothing.  What it makes depends on the
# commit alone: archive times come from the commit or from
# debian/changelog, CPack packs in UTC with fixed directory modes
# (source-date-epoch.cmake and package-modes.cmake), and neither the
# caller's umask, locale nor path reaches the bytes.

set -eu
# shellcheck source=tests/conventions.sh
. "${0%/*}/../tests/conventions.sh"

# Each tool the release runs, and the Debian package that brings it.
needs="cmake:cmake git:git sha256sum:coreutils tar:tar gzip:gzip
dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian
i686-w64-mingw32-g++:g++-mingw-w64-i686
i686-w64-mingw32-windres:binutils-mingw-w64-i686 musl-gcc:musl-tools
groff:groff-base wine:wine wine:wine32:i386"
# The presets whose programs the archives hold, packed by cpack.
archives="windows-i686 linux-static"
case ${1-} in
--needs)
  [ $# -eq 1 ] || usage
  # shellcheck disable=SC2086 # the list, a word a tool
  printf '%s\n' $needs
  exit 0
  ;;
--archives)
  [ $# -eq 1 ] || usage
  # shellcheck disable=SC2086 # the list, a word a preset
  printf '%s\n' $archives
  exit 0
  ;;
esac
[ $# -eq 3 ] || usage
source=$1 version=$2 out=$3
operands "$@"
directories "$source"

# A release that fails leaves no release behind, not even an earlier one.
fail() {
  echo "release: $*"
  rm -rf "$out" 2> /dev/null
  exit 1
}

missing=
for need in $needs; do
  tool=${need%%:*} package=${need#*:}
  if ! command -v "$tool" > /dev/null 2>&1; then
    missing="$missing $package"
  elif [ "$package" = wine32:i386 ] && ! [ -x /usr/lib/wine/wine ]; then
    # Debian's wine runs a 32-bit program with wine32's loader.
    missing="$missing $package"
  fi
done
case " $missing " in
*" wine32:i386 "*)
  # An i386 package installs only where i386 is an architecture of dpkg's.
  multiarch="; for wine32:i386, run dpkg --add-architecture i386 and apt-get update first"
  ;;
*) multiarch= ;;
esac
[ -z "$missing" ] || fail "install first (apt-get install$missing)$multiarch; nothing was made"
# The Debian package's own Build-Depends, which dpkg-checkbuilddeps
# names where they are not met.
(cd "$source" && dpkg-checkbuilddeps) || fail "install the build dependencies named above; nothing was made"
why=$(sh "$source/tests/versions.sh" release "$source" "$version" 2>&1) ||
  fail "$(printf '%s\n' "$why" | tail -n 1); nothing was made"
changes=$(git -C "$source" status --porcelain)
if [ -n "$changes" ]; then
  printf '%s\n' "$changes"
  fail "commit or remove the changes above first, or they are left out of the release; nothing was made"
fi
rm -rf "$out"

c_locale
unset LANG LANGUAGE
epoch=$(git -C "$source" log -1 --format=%ct)

# dpkg maps the build directory out of the debugging information only
# where its path has no blank in it, so work away from the caller's path.
work=$(mktemp -d)
# The Wine server the Windows program's runs start (wine_server) is
# stopped too, should the release fail on its way.
clean_up() {
  if [ -d "$work/wine" ]; then
    WINEPREFIX=$work/wine wineserver --kill 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap clean_up EXIT
# What the tools leave in their temporary folder goes with the work
# folder: lintian leaves a file there on every run, and Debian's Wine
# server a folder.
TMPDIR=$work
export TMPDIR
name=bonus_calculator-$version
tree=$work/$name

# step NAME WHAT COMMAND...: run COMMAND in the unpacked tree, its output
# in NAME.log, shown where it fails, with the summary of any suite it
# ran.
step() {
  log=$work/$1.log what=$2
  shift 2
  echo "release: $what"
  (cd "$tree" && "$@") > "$log" 2>&1 || { tail -n 60 "$log"; fail "$what failed"; }
  sed -n 's/^\([0-9]*% tests passed.*\)/release:   its suite: \1/p' "$log"
}

# exactly WHAT GOT WANT: two sorted lists, each one word, are the same.
exactly() {
  echo "release: $1: $2"
  [ "$2" = "$3" ] || fail "$1 should be exactly: $3"
}

# runs WHAT [-n] COMMAND...: the program passes every row of the table of
# cases, as the Debian package's autopkgtest runs them (debian/tests/cases).
runs() {
  what=$1
  shift
  (cd "$tree" && sh debian/tests/cases "$@") > "$work/runs.log" 2>&1 ||
    { cat "$work/runs.log"; fail "$what fails rows of tests/cases.txt"; }
  echo "release: $what, on the table of cases: $(tail -n 1 "$work/runs.log")"
}

# wine_server start|stop: the Wine server the Windows program runs under,
# in a prefix of the release's own and kept running, as in the
# windows-i686 build's suite (tests/wine.sh).
wine_server() {
  (cd "$tree" && sh tests/wine.sh "$1") > "$work/wine.log" 2>&1 ||
    { cat "$work/wine.log"; fail "the Wine server did not $1"; }
}

# The source release, packed as the dist target packs it.
tarball=$work/$name.tar.gz
cmake -DGIT="$(command -v git)" -DSOURCE_DIR="$source" -DOUT="$work" -DNAME="$name" \
  -P "$source/cmake/dist.cmake" > "$work/dist.log" 2>&1 || { cat "$work/dist.log"; fail "dist failed"; }
files=$(git -C "$source" ls-tree -r --name-only HEAD | words)
[ "$(tar -tzf "$tarball" | grep -v '/$' | sed "s|^$name/||" | words)" = "$files" ] ||
  fail "$name.tar.gz does not hold exactly the files of the last commit"
echo "release: $name.tar.gz holds the $(echo "$files" | wc -w) files of the last commit"
tar -C "$work" -xzf "$tarball"
# Unpacked anywhere else the release is in no git clone; nor is it here.
GIT_CEILING_DIRECTORIES=$work
export GIT_CEILING_DIRECTORIES
step source "the source release, unpacked: cmake --workflow --preset default" \
  cmake --workflow --preset default

# The .deb takes its times from debian/changelog, as dpkg-buildpackage
# sets them; the CPack archives from the commit, as a clone's would.
(unset SOURCE_DATE_EPOCH; step deb "the Debian packages: dpkg-buildpackage -us -uc -b" \
  dpkg-buildpackage -us -uc -b)
set -- "$work"/bonus-calculator_*.changes
[ $# -eq 1 ] || fail "expected one .changes, found: $*"
step lintian "lintian on ${1##*/}" lintian --info --display-info --pedantic --fail-on error,warning "$1"
set -- "$work"/bonus-calculator_*.deb
[ $# -eq 1 ] || fail "expected one .deb, found: $*"
deb=$1
exactly "${deb##*/} holds" "$(dpkg-deb -c "$deb" | grep -v '^d' | sed 's/.* \.\//\//' | words)" \
  "$(words << 'EOF'
/usr/bin/bonus_calculator
/usr/share/doc/bonus-calculator/changelog.gz
/usr/share/doc/bonus-calculator/copyright
/usr/share/man/man1/bonus_calculator.1.gz
EOF
)"
dpkg-deb -f "$deb" Depends | grep -q -E '(^|, )libc6( |,|$)' ||
  fail "${deb##*/} does not depend on libc6"
dpkg-deb -x "$deb" "$work/deb"
runs "the .deb's program" "$work/deb/usr/bin/bonus_calculator"

SOURCE_DATE_EPOCH=$epoch
export SOURCE_DATE_EPOCH
for preset in $archives; do
  step "$preset" "the $preset archive: cmake --preset $preset, cpack" \
    sh -c "cmake --preset $preset -DBUILD_TESTING=OFF && cmake --build build/$preset &&
      cd build/$preset && cpack && cmake --install . --prefix $work/$preset.installed"
  set -- "$tree/build/$preset"/bonus_calculator-*.zip "$tree/build/$preset"/bonus_calculator-*.tar.gz
  archive=
  for file in "$@"; do
    [ ! -e "$file" ] || [ -z "$archive" ] || fail "more than one archive in build/$preset"
    [ ! -e "$file" ] || archive=$file
  done
  [ -n "$archive" ] || fail "no archive in build/$preset"
  (cd "${archive%/*}" && sha256sum -c "${archive##*/}.sha256") > /dev/null ||
    fail "${archive##*/}.sha256 does not match"
  top=${archive##*/}
  top=${top%.zip}
  top=${top%.tar.gz}
  mkdir "$work/$preset.unpacked"
  (cd "$work/$preset.unpacked" && cmake -E tar xf "$archive")
  held=$(cd "$work/$preset.unpacked/$top" && find . -type f | sed 's|^\./||' | words)
  exactly "${archive##*/} holds" "$held" \
    "$(cd "$work/$preset.installed" && find . -type f | sed 's|^\./||' | words)"
  # And what its README lists for its reader (tests/readme-list.sh).
  set -- "$work/$preset.unpacked/$top"/README*
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "expected one README in ${archive##*/}, found: $*"
  fi
  readme=$top/${1##*/}
  listed=$(sh "$tree/tests/readme-list.sh" "$1")
  echo "release: $readme lists: $listed"
  if [ "$listed" != "$held" ]; then
    # What one list has and the other lacks, file by file.
    # shellcheck disable=SC2086 # the lists, a word a file
    printf '%s\n' $held > "$work/held"
    # shellcheck disable=SC2086 # the lists, a word a file
    printf '%s\n' $listed > "$work/listed"
    unlisted=$(LC_ALL=C comm -23 "$work/held" "$work/listed" | words)
    absent=$(LC_ALL=C comm -13 "$work/held" "$work/listed" | words)
    fail "$readme, in ${archive##*/}, should list exactly what the archive holds:" \
      "${unlisted:+it leaves out $unlisted}${unlisted:+${absent:+; }}${absent:+it lists $absent, which the archive lacks}"
  fi
  case $preset in
  windows-i686)
    cmp "$tree/build/$preset/bonus_calculator.exe" "$work/$preset.unpacked/$top/bonus_calculator.exe" ||
      fail "packing changed bonus_calculator.exe"
    # The rest of the input goes unchecked, as in that suite.
    WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=
    export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
    wine_server start
    runs "the Windows program, under Wine" -n wine "$work/$preset.unpacked/$top/bonus_calculator.exe"
    wine_server stop
    ;;
  *)
    runs "the static program" "$work/$preset.unpacked/$top/bin/bonus_calculator"
    ;;
  esac
done

# The release is gathered beside the work and moved into place whole.
gathered=$work/release
mkdir "$gathered"
# one FILE...: the one file a pattern matched, copied into the release.
one() {
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "expected one file, found: $*"
  fi
  cp "$1" "$gathered/"
}
one "$tarball"
one "$work"/bonus-calculator_*.deb
one "$work"/bonus-calculator-dbgsym_*.deb
one "$tree"/build/windows-i686/bonus_calculator-*-win32.zip
one "$tree"/build/linux-static/bonus_calculator-*-static.tar.gz
(cd "$gathered" && sha256sum -- * > SHA256SUMS && sha256sum -c SHA256SUMS)
mkdir -p "$(dirname "$out")"
mv "$gathered" "$out"
echo "release: $out"
