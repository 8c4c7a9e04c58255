#!/bin/sh
# Build one commit twice and check that the Debian packages, the .exe and
# the .zip, the source release, and where musl is installed the static
# tarball, come out the same, byte for byte.
#
#   reproducible.sh REPOSITORY SCRATCH
#
# The builds are of REPOSITORY's HEAD, each from a clone of its own in a
# directory of another name, under umask 022 and then 077, the second
# started at least a minute after the first, with SOURCE_DATE_EPOCH not
# set: what they make must depend on the commit alone.  Only what is
# compared is built, and no test is run.  Where two files differ,
# diffoscope, if installed, shows how.

set -eu
repo=$1 scratch=$2
unset SOURCE_DATE_EPOCH
case $scratch in
*[[:space:]]*)
  # dpkg keeps the build directory out of the debugging information, and
  # so out of the build ID, only where its path has no blank in it.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  ;;
*)
  rm -rf "$scratch"
  mkdir -p "$scratch"
  ;;
esac
commit=$(git -C "$repo" rev-parse HEAD)
echo "commit $commit"

# build DIR UMASK
build() {
  if ! (
    umask "$2"
    mkdir "$1"
    git clone --quiet "$repo" "$1/bonus-calculator"
    cd "$1/bonus-calculator"
    git checkout --quiet --detach "$commit"
    DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b
    cmake --preset windows-i686 -DBUILD_TESTING=OFF
    cmake --build build/windows-i686
    (cd build/windows-i686 && cpack)
    cmake --preset default -DBUILD_TESTING=OFF
    cmake --build build/default --target dist
    if [ -n "$static" ]; then
      cmake --preset linux-static -DBUILD_TESTING=OFF
      cmake --build build/linux-static
      (cd build/linux-static && cpack)
    fi
  ) > "$1.log" 2>&1; then
    tail -n 50 "$1.log"
    echo "the build in $1 failed"
    exit 1
  fi
}

static=
if command -v musl-gcc > /dev/null; then
  static=yes
fi

start=$(date +%s)
build "$scratch/one" 022
wait=$((start + 60 - $(date +%s)))
if [ "$wait" -gt 0 ]; then
  sleep "$wait"
fi
build "$scratch/second" 077

cd "$scratch/one"
set -- *.deb bonus-calculator/build/windows-i686/bonus_calculator.exe \
  bonus-calculator/build/windows-i686/bonus_calculator-*.zip
if [ -n "$static" ]; then
  set -- "$@" bonus-calculator/build/linux-static/bonus_calculator-*-static.tar.gz
fi
set -- "$@" bonus-calculator/build/default/bonus_calculator-*.tar.gz
fail=0
for artefact in "$@"; do
  (cd .. && sha256sum "one/$artefact" "second/$artefact") || true
  if ! cmp -s "$artefact" "../second/$artefact"; then
    echo "$artefact differs"
    fail=1
    if command -v diffoscope > /dev/null; then
      diffoscope "$artefact" "../second/$artefact" || true
    fi
  fi
done
exit $fail
