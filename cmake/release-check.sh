#!/bin/sh
# The release-check target: the release command itself, checked on the
# last commit of SOURCE_DIR, whose project() sets VERSION.
#
#   release-check.sh SOURCE_DIR VERSION SCRATCH
#   release-check.sh --needs
#
# --needs lists, as TOOL:PACKAGE, the tools it runs beyond the release's
# own (make-release.sh --needs): those of the Debian package's check
# and diffoscope, which shows how two releases differ, where it is
# installed.
#
# The checks work below SCRATCH, which is emptied first, each in a clone
# of the commit of its own but for the first, which changes nothing:
#
# - What the release refuses.  It stops before it makes anything, with
#   the reason in its last line, and leaves no release behind: with no
#   tools on PATH at all, naming the package of every tool it needs; with
#   project(VERSION) raised, and committed, but no NEWS entry for it,
#   naming NEWS and both versions, and leaving no earlier release either;
#   and with an edit and a new file not committed, naming both, and
#   leaving no earlier release either.
# - The same bytes twice.  The release target makes the release in two
#   clones at other paths, the first under umask 022, UTC and the C
#   locale, the second at a path with a blank in it, under umask 077,
#   another time zone and another locale, started at least a minute after
#   the first, with SOURCE_DATE_EPOCH not set: the two folders must hold
#   the files the README lists and SHA256SUMS, byte for byte the same.
#   The first is made with every check the release makes; the second
#   leaves out the Debian package's own run of the suite
#   (DEB_BUILD_OPTIONS=nocheck).
#   Where two files differ, diffoscope, if installed, shows how.
# - The Debian package as installed, in a Debian root of its own, made
#   below SCRATCH with mmdebstrap for this machine's Debian release and
#   removed again: autopkgtest's chroot runner installs the first
#   release's .deb there and runs debian/tests/ against it; then the
#   package is purged there, with a check that nothing is left.  Nothing
#   is installed on this machine.  The root takes a few hundred MB from
#   Debian's mirror, and needs root to make and to enter, so it runs
#   only when asked for, with BONUS_CALCULATOR_INSTALL_TESTS=yes in the
#   environment, as root; otherwise it is left out, and the last line
#   says why.

set -eu
# shellcheck source=tests/conventions.sh
. "${0%/*}/../tests/conventions.sh"
# The tools of the Debian package's check, then diffoscope.
needs="autopkgtest:autopkgtest mmdebstrap:mmdebstrap"
if [ "${1-}" = --needs ]; then
  [ $# -eq 1 ] || usage
  # shellcheck disable=SC2086 # the list, a word a tool
  printf '%s\n' $needs diffoscope:diffoscope-minimal
  exit 0
fi
[ $# -eq 3 ] || usage
source=$1 version=$2 scratch=$3
operands "$@"
directories "$source"
files "$source/README.md"
unset SOURCE_DATE_EPOCH
# A root left by a run that was stopped on its way has nothing mounted in
# it (mmdebstrap unmounts what it mounts), but should it have, removing
# it stays on the build tree's file system.
rm -rf --one-file-system "$scratch"
mkdir -p "$scratch"
commit=$(git -C "$source" rev-parse HEAD)
maker=$source/cmake/make-release.sh
echo "release-check: commit $commit"

fail() {
  echo "release-check: $*"
  exit 1
}

# Whether the Debian package's check runs, and with what, known before
# the rest takes its minutes.
left_out=
if [ "${BONUS_CALCULATOR_INSTALL_TESTS-}" != yes ]; then
  left_out="it makes a Debian root of its own with mmdebstrap, from Debian's mirror:"
  left_out="$left_out set BONUS_CALCULATOR_INSTALL_TESTS=yes to ask for it"
elif [ "$(id -u)" -ne 0 ]; then
  left_out="it needs root, for mmdebstrap and autopkgtest's chroot runner"
fi
if [ -z "$left_out" ]; then
  for need in $needs; do
    command -v "${need%%:*}" > /dev/null ||
      fail "the autopkgtest needs ${need%%:*} (apt-get install ${need#*:})"
  done
fi

# clone DIR: a clone of the commit in DIR.
clone() {
  git clone --quiet "$source" "$1"
  git -C "$1" checkout --quiet --detach "$commit"
}

# refused WHAT LOG TEXT...: the release that wrote LOG failed before it
# made anything, and its last line holds every TEXT.
refused() {
  what=$1 log=$2
  shift 2
  cat "$log"
  # The last line the release wrote, before the build tool's own.
  last=$(grep -v -E '^(g?make(\[[0-9]+\])?|ninja): ' "$log" | tail -n 1)
  for text in "$@"; do
    printf '%s\n' "$last" | grep -q -F -e "$text" ||
      fail "$what: the last line does not say $text"
  done
  # Every step the release takes says so before it starts, and the
  # refusal is the one line it wrote.
  [ "$(grep -c '^release: ' "$log")" -eq 1 ] ||
    fail "$what: the release went on to make something"
  echo "release-check: $what: refused"
}

# No tools at all, not even rm: it names every package.
dir=$scratch/missing-tools
mkdir -p "$dir/no-tools"
if env PATH="$dir/no-tools" /bin/sh "$maker" "$source" "$version" "$dir/release" > "$dir/log" 2>&1; then
  cat "$dir/log"
  fail "a release was made with no tools"
fi
packages=$(sh "$maker" --needs | sed 's/^[^:]*://' | tr '\n' ' ' | sed 's/ $//')
refused "no tools" "$dir/log" "apt-get install $packages)" "nothing was made"
[ ! -e "$dir/release" ] || fail "no tools: a release is left"

# project(VERSION) raised, with no NEWS entry.
dir=$scratch/version
clone "$dir/clone"
raised=$(next_version "$version")
sed -i "s/^  VERSION $version\$/  VERSION $raised/" "$dir/clone/CMakeLists.txt"
git -C "$dir/clone" diff --quiet && fail "no VERSION $version line in CMakeLists.txt to raise"
git -C "$dir/clone" -c user.name=release-check -c user.email=release-check@invalid \
  commit --quiet -a -m "Raise the version to $raised"
if (cd "$dir/clone" && cmake --preset default -DBUILD_TESTING=OFF &&
  mkdir build/default/release && : > build/default/release/stale &&
  cmake --build build/default --target release) > "$dir/log" 2>&1; then
  cat "$dir/log"
  fail "a release was made with NEWS still at $version"
fi
refused "no NEWS entry" "$dir/log" "NEWS" "$version" "$raised" "nothing was made"
[ ! -e "$dir/clone/build/default/release" ] || fail "no NEWS entry: an earlier release is left"

# An edit and a new file, not committed.
dir=$scratch/uncommitted
clone "$dir/clone"
echo >> "$dir/clone/NEWS"
: > "$dir/clone/new-file"
mkdir "$dir/release"
: > "$dir/release/stale"
if sh "$maker" "$dir/clone" "$version" "$dir/release" > "$dir/log" 2>&1; then
  cat "$dir/log"
  fail "a release was made from a work tree with changes"
fi
if ! grep -q 'M NEWS' "$dir/log" || ! grep -q '?? new-file' "$dir/log"; then
  cat "$dir/log"
  fail "uncommitted: the changes are not named"
fi
refused "uncommitted changes" "$dir/log" "commit or remove the changes above" "nothing was made"
[ ! -e "$dir/release" ] || fail "uncommitted: an earlier release is left"

# release DIR UMASK TZ LOCALE [DEB_BUILD_OPTIONS]: the release target, as a
# maintainer runs it, in a clone in DIR.
release() {
  echo "release-check: the release in $1 (umask $2, TZ=$3, LC_ALL=$4${5:+, DEB_BUILD_OPTIONS=$5})"
  if ! (
    umask "$2"
    TZ=$3 LC_ALL=$4
    export TZ LC_ALL
    if [ -n "${5-}" ]; then
      DEB_BUILD_OPTIONS=$5
      export DEB_BUILD_OPTIONS
    fi
    mkdir "$1"
    clone "$1/bonus-calculator"
    cd "$1/bonus-calculator"
    cmake --preset default && cmake --build build/default --target release
  ) > "$1.log" 2>&1; then
    tail -n 80 "$1.log"
    fail "the release in $1 failed"
  fi
  grep '^release: ' "$1.log"
}

start=$(date +%s)
release "$scratch/one" 022 UTC C
wait=$((start + 60 - $(date +%s)))
if [ "$wait" -gt 0 ]; then
  sleep "$wait"
fi
release "$scratch/second try" 077 Asia/Kolkata C.UTF-8 nocheck

one=$scratch/one/bonus-calculator/build/default/release
second="$scratch/second try/bonus-calculator/build/default/release"
# What a release holds is what the README's "Getting it" lists for its
# readers, one file an item, with SHA256SUMS beside them; the Debian
# packages there are amd64's, the machine releases are made on.
want=$({
  echo SHA256SUMS
  release_files "$source/README.md" "$version"
} | words)
status=0
for dir in "$one" "$second"; do
  (cd "$dir" && sha256sum -c SHA256SUMS) || status=1
  listing=$(cd "$dir" && find . ! -name . -prune -print | sed 's|^\./||' | words)
  if [ "$listing" != "$want" ]; then
    echo "release-check: $dir holds $listing, not what README.md lists: $want"
    status=1
  fi
done
cat "$one/SHA256SUMS"
for file in $want; do
  if ! cmp -s "$one/$file" "$second/$file"; then
    echo "release-check: $file differs between the two releases"
    status=1
    if command -v diffoscope > /dev/null; then
      diffoscope "$one/$file" "$second/$file" || true
    fi
  fi
done
[ "$status" -eq 0 ] || fail "the two releases of one commit differ"
echo "release-check: the two releases are the same, byte for byte"

# The Debian package as installed.
if [ -n "$left_out" ]; then
  echo "release-check: passed; the autopkgtest is left out: $left_out"
  exit 0
fi
root=$scratch/autopkgtest-root
trap 'rm -rf --one-file-system "$root"' EXIT
trap 'exit 130' HUP INT TERM
# The Debian release of this machine, whose C library the .deb was built
# against, from mmdebstrap's default mirror.  mmdebstrap leaves the root
# no package lists to install from later, so it brings what autopkgtest
# needs there itself: apt-utils, which indexes the .deb, and dpkg-dev,
# which readies the source tree.
# shellcheck disable=SC1091 # the machine's own, read where it runs
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "release-check: a Debian $suite root for the autopkgtest, in $root"
mmdebstrap --variant=apt --include=apt-utils,dpkg-dev "$suite" "$root" \
  > "$scratch/mmdebstrap.log" 2>&1 ||
  { cat "$scratch/mmdebstrap.log"; fail "mmdebstrap failed"; }
clone "$scratch/autopkgtest-source"
deb=$one/bonus-calculator_${version}_$(dpkg --print-architecture).deb
autopkgtest "$deb" "$scratch/autopkgtest-source" -- chroot "$root"
chroot "$root" dpkg --purge bonus-calculator
for path in /usr/bin/bonus_calculator /usr/share/man/man1/bonus_calculator.1.gz \
  /usr/share/doc/bonus-calculator; do
  [ ! -e "$root$path" ] || fail "$path is left after removal"
done
rm -rf --one-file-system "$root"
echo "release-check: passed, the autopkgtest too, in a root of its own, now removed"
