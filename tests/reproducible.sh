#!/bin/sh
# Make the release of one commit twice and check that both folders hold
# the same files, byte for byte, and that each SHA256SUMS checks.
#
#   reproducible.sh REPOSITORY SCRATCH
#
# Each release is of REPOSITORY's HEAD, made by the release target in a
# clone of its own in a directory of another name, the first under umask
# 022, UTC and the C locale, the second at a path with a blank in it,
# under umask 077, another time zone and another locale, started at least
# a minute after the first,
# with SOURCE_DATE_EPOCH not set: what they make must depend on the
# commit alone.  The Debian package's own suite is not run
# (DEB_BUILD_OPTIONS=nocheck).  Where two files differ, diffoscope, if
# installed, shows how.

set -eu
repo=$1 scratch=$2
unset SOURCE_DATE_EPOCH
rm -rf "$scratch"
mkdir -p "$scratch"
commit=$(git -C "$repo" rev-parse HEAD)
echo "commit $commit"

# release DIR UMASK TZ LOCALE
release() {
  if ! (
    umask "$2"
    TZ=$3 LC_ALL=$4 DEB_BUILD_OPTIONS=nocheck
    export TZ LC_ALL DEB_BUILD_OPTIONS
    mkdir "$1"
    git clone --quiet "$repo" "$1/bonus-calculator"
    cd "$1/bonus-calculator"
    git checkout --quiet --detach "$commit"
    cmake --preset default -DBUILD_TESTING=OFF
    cmake --build build/default --target release
  ) > "$1.log" 2>&1; then
    tail -n 50 "$1.log"
    echo "the release in $1 failed"
    exit 1
  fi
}

start=$(date +%s)
release "$scratch/one" 022 UTC C
wait=$((start + 60 - $(date +%s)))
if [ "$wait" -gt 0 ]; then
  sleep "$wait"
fi
release "$scratch/second try" 077 Asia/Kolkata C.UTF-8

one=$scratch/one/bonus-calculator/build/default/release
second="$scratch/second try/bonus-calculator/build/default/release"
fail=0
for dir in "$one" "$second"; do
  (cd "$dir" && sha256sum -c SHA256SUMS) || fail=1
done
listing=$(cd "$one" && ls)
if [ "$listing" != "$(cd "$second" && ls)" ]; then
  echo "the folders hold other files:"
  ls "$one" "$second"
  fail=1
fi
echo "$listing"
cat "$one/SHA256SUMS"
for file in $listing; do
  if ! cmp -s "$one/$file" "$second/$file"; then
    echo "$file differs"
    fail=1
    if command -v diffoscope > /dev/null; then
      diffoscope "$one/$file" "$second/$file" || true
    fi
  fi
done
exit $fail
