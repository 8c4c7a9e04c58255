#!/bin/sh
# Every link that a markdown document gives to a file names one that is
# in the tree, taken from the document's folder (links.awk reads them,
# from what document-reader.awk says of each line).  A link to an
# absolute path fails, since the tree is read wherever it is unpacked,
# and so does a document that gives no link to a file: it has nothing
# to check.
#
#   links.sh DOCUMENT...
#
# DOCUMENT is named as a failure names it.  The last line for each says
# how many links were checked.

set -u
here=${0%/*}
# shellcheck source=tests/lib.sh
. "$here/lib.sh"
c_locale
[ $# -ge 1 ] || usage
operands "$@"
files "$@"
temporary_dir

failed=0
for document in "$@"; do
  read_document "$document" | awk -f "$here/links.awk" > "$tmp/links" || exit 1
  dir=$(dirname "$document")
  checked=0
  while IFS='	' read -r line target path; do
    checked=$((checked + 1))
    case $path in
    /*) echo "$document:$line: $target is an absolute path: link to a file of the tree by its relative path" ;;
    *)
      [ -e "$dir/$path" ] && continue
      echo "$document:$line: $target names nothing in the tree (no $dir/$path)"
      ;;
    esac
    failed=1
  done < "$tmp/links"
  echo "$document: $checked links checked"
  if [ "$checked" -eq 0 ]; then
    echo "$document: gives no link to a file: nothing to check"
    failed=1
  fi
done
exit $failed
