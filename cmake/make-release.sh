#!/bin/sh
# Run by the release target: every archive of a release, made from the
# source release itself, into one folder with one SHA256SUMS over them.
#
#   make-release.sh SOURCE_DIR TARBALL OUT
#
# TARBALL is the source release that the dist target has just packed from
# SOURCE_DIR's last commit, so a work tree with changes that are not
# committed is refused: they would be left out of every archive.
# Unpacked in a scratch directory, it gives the Debian packages for this
# machine (dpkg-buildpackage -us -uc -b, which runs the usual suite unless
# DEB_BUILD_OPTIONS says nocheck), checked with lintian, the Windows ZIP
# and the static tarball.  OUT is emptied first, and only once all of
# them are made and checked does it get them, the tarball and SHA256SUMS,
# and nothing else: a release that fails publishes nothing.
#
# Every tool is looked for before anything is built: where one is
# missing, the release stops and names the Debian packages to install,
# so that it is never partial.  What it makes depends on the commit alone:
# archive times come from the commit or from debian/changelog, CPack packs
# in UTC with fixed directory modes (source-date-epoch.cmake and
# package-modes.cmake), and neither the caller's umask, locale nor path
# reaches the bytes.

set -eu
source=$1 tarball=$2 out=$3

# A release that fails leaves no release behind, not even an earlier one.
fail() {
  echo "release: $*" >&2
  rm -rf "$out" 2> /dev/null
  exit 1
}

# Each tool the release runs, and the Debian package that brings it.
missing=
for need in cmake:cmake git:git sha256sum:coreutils tar:tar gzip:gzip \
  dpkg-buildpackage:dpkg-dev dh:debhelper \
  i686-w64-mingw32-g++:g++-mingw-w64-i686 i686-w64-mingw32-windres:binutils-mingw-w64-i686 \
  musl-gcc:musl-tools lintian:lintian groff:groff-base; do
  command -v "${need%%:*}" > /dev/null 2>&1 || missing="$missing ${need#*:}"
done
[ -z "$missing" ] || fail "install first (apt-get install$missing); nothing was made"
# The Debian package's own Build-Depends, which dpkg-checkbuilddeps
# names where they are not met.
(cd "$source" && dpkg-checkbuilddeps) || fail "install the build dependencies named above; nothing was made"
changes=$(git -C "$source" status --porcelain)
[ -z "$changes" ] || fail "commit or remove these first, or they are left out of the release; nothing was made:
$changes"
rm -rf "$out"

LC_ALL=C
export LC_ALL
unset LANG LANGUAGE
epoch=$(git -C "$source" log -1 --format=%ct)

# dpkg maps the build directory out of the debugging information only
# where its path has no blank in it, so work away from the caller's path.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$tarball" .tar.gz)
tar -C "$work" -xzf "$tarball"
tree=$work/$name
[ -d "$tree" ] || fail "$tarball does not unpack to $name/"

# step LOG COMMAND...: run it in the unpacked tree, its output in LOG,
# shown where it fails.
step() {
  log=$work/$1.log
  shift
  echo "release: $*"
  (cd "$tree" && "$@") > "$log" 2>&1 || { tail -n 60 "$log"; fail "$* failed"; }
}

# The .deb takes its times from debian/changelog, as dpkg-buildpackage
# sets them; the CPack archives from the commit, as a clone's would.
(unset SOURCE_DATE_EPOCH; step deb dpkg-buildpackage -us -uc -b)
# Checked as Debian checks an upload, with the suite's own check of the
# packages the .changes lists.
step lintian sh tests/release-checks.sh lintian "$work"
SOURCE_DATE_EPOCH=$epoch
export SOURCE_DATE_EPOCH
for preset in windows-i686 linux-static; do
  step "$preset" sh -c "cmake --preset $preset -DBUILD_TESTING=OFF &&
    cmake --build build/$preset && cd build/$preset && cpack"
done

# The release is gathered beside the work and moved into place whole.
gathered=$work/release
mkdir "$gathered"
# one FILE...: the one file a pattern matched, copied into the release.
one() {
  [ $# -eq 1 ] && [ -f "$1" ] || fail "expected one file, found: $*"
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
