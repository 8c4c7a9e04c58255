#!/bin/sh
# The documents' commands, checked as they stand after the next release's
# changelog entry, or after a Debian-only upload of this release, which
# Debian makes without asking: a binNMU, as its build machines make one,
# or an NMU.  Each is made with dch on a copy of the source tree's debian/,
# and commands.sh then checks README.md against that copy: all of it for
# the next release, whose version every release file carries, and for an
# upload of Debian's, which changes only the Debian package's version,
# its section "Getting it", which names the package.  With -r, for
# a clone, which can make a release, it checks the README's commands
# written inline too, which make one, and HACKING's release steps.
#
#   debian-uploads.sh [-r] release|bin-nmu|nmu SOURCE BUILD VERSION SCRATCH
#
# release  the entry of the version after VERSION, as HACKING's step
#          writes it, for a source tree at that version
# bin-nmu  a binNMU's entry on top of VERSION's (+b1)
# nmu      an NMU's entry on top of VERSION's (+nmu1)

set -u
here=${0%/*}
# shellcheck source=tests/conventions.sh
. "$here/conventions.sh"
# shellcheck source=tests/document-checks.sh
. "$here/document-checks.sh"
# So that commands.sh, which it runs, has no descriptor to close.
only_standard_streams "$@"
hacking=no
if [ "${1-}" = -r ]; then
  hacking=yes
  shift
fi
[ $# -eq 5 ] || usage
kind=$1 source=$2 build=$3 version=$4 scratch=$5
case $kind in
release | bin-nmu | nmu) ;;
*) usage "$kind: no such upload" ;;
esac
operands "$@"
files "$source/debian/changelog"
directories "$build"
needs dch devscripts
needs man man-db

rm -rf "$scratch"
mkdir -p "$scratch" || exit 1
source_copy "$source" "$scratch/source" || exit 1
# dch signs as the uploader, whom these name.
HOME=$scratch
export HOME
unset DEBFULLNAME EMAIL NAME
case $kind in
release)
  version=$(next_version "$version")
  (cd "$scratch/source" && dch -m -v "$version" -D unstable "New release.")
  ;;
bin-nmu)
  (cd "$scratch/source" &&
    DEBEMAIL="Debian buildd <buildd@example.org>" dch --bin-nmu -D unstable "Rebuild.")
  ;;
nmu)
  (cd "$scratch/source" &&
    DEBEMAIL="A Sponsor <sponsor@example.org>" dch --nmu -D unstable "Upload.")
  ;;
esac < /dev/null > "$scratch/dch.log" 2>&1 || { cat "$scratch/dch.log"; exit 1; }
echo "debian/changelog, for the $kind: $(head -n 1 "$scratch/source/debian/changelog")"

fail=0
set --
[ "$hacking" = no ] || set -- -i
[ "$kind" = release ] || set -- "$@" -s "Getting it"
sh "$here/commands.sh" check -e "$@" README.md "$scratch/source" "$build" "$version" \
  "$scratch/readme" || fail=1
if [ "$hacking" = yes ]; then
  sh "$here/commands.sh" check -s "Making a release" HACKING.md "$scratch/source" "$build" \
    "$version" "$scratch/hacking" || fail=1
fi
exit $fail
