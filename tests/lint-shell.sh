#!/bin/sh
# Check every shell script of the source tree with shellcheck, at the
# level of warnings.
#
#   lint-shell.sh SOURCE-DIR [GIT]
#
# A shell script is a file whose first line runs sh, bash, dash or ksh,
# directly or through env, or whose name ends in .sh.  In a git checkout,
# with GIT given, it looks at the files git tracks or would track, so
# that a new script is checked before it is committed.  Anywhere else,
# such as the copy a Debian package is built from, it looks at every file
# under SOURCE-DIR but the build trees (a directory holding
# CMakeCache.txt).  A deliberate exception is marked in the script
# itself, with a "# shellcheck disable=SCnnnn" line that says why.

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
case $# in 1 | 2) ;; *) usage ;; esac
source=$1 git=${2-}
operands "$@"
directories "$source"
[ -z "$git" ] || runnable "$git"
needs shellcheck shellcheck

temporary_dir

cd "$source" || exit 1
if [ -n "$git" ] && [ -e .git ]; then
  "$git" ls-files -z --cached --others --exclude-standard > "$tmp/files" || exit 1
else
  find . \( -name .git -o -type d -exec sh -c 'test -e "$1/CMakeCache.txt"' sh {} \; \) \
    -prune -o -type f -print0 > "$tmp/files" || exit 1
fi

# File names go one a line; a name with a line feed in it would be read
# as two, neither of them a file, and so be passed over.
tr '\0' '\n' < "$tmp/files" | sed 's|^\./||' | LC_ALL=C sort > "$tmp/list"
set --
while IFS= read -r file; do
  [ -f "$file" ] || continue
  case $file in
  *.sh) ;;
  *)
    head -n 1 "$file" 2> /dev/null |
      grep -q -E '^#![[:space:]]*([^[:space:]]*/)?(env[[:space:]]+)?(sh|bash|dash|ksh)([[:space:]]|$)' ||
      continue
    ;;
  esac
  set -- "$@" "$file"
done < "$tmp/list"

# Were none found, because the tree was not where it was looked for,
# nothing would have been checked.
if [ $# -eq 0 ]; then
  echo "$source: no shell scripts found"
  exit 1
fi
echo "$# scripts:" "$@"
shellcheck --version | sed -n 's/^version: /shellcheck /p'
# Not exec'd: the EXIT trap must still remove the temporary folder.
shellcheck -S warning -- "$@"
