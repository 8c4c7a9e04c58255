#!/bin/sh
# Every link that a document gives to a file, and every file name it
# gives, names a file that is there (links.awk reads them, from what
# document-reader.awk says of each line).
#
#   links.sh [-g GETTING-IT] [-a ARCHIVE-README]... DOCUMENT...
#
# A link names a file of the tree, taken from the document's folder; a
# link to an absolute path fails, since the tree is read wherever it is
# unpacked.  A file name, <version> or @PROJECT_VERSION@ standing for the
# release's version, is one of these:
#
#   a file of the tree, from the document's folder or the tree's top, or
#     by its name alone, where the document names the folder beside it
#   a file of the release, as the list of GETTING-IT's section "Getting
#     it" names it
#   a file an archive holds, as the list of ARCHIVE-README's "This folder
#     holds:" names it (readme-list.sh), a folder of one, or one below
#     the folder the archive unpacks to, the release's name without
#     .tar.gz or .zip
#   below build/, a build tree, which no test builds
#   /dev/null and the like, or an installed file below /usr or
#     /usr/local: an archive's file, or a folder of one
#
# What the reader of the documents finds wrong fails too, such as a code
# span that holds a look-alike of a character a shell reads
# (document-reader.awk).  A document that gives no link and no file name
# fails: it has nothing to check.  DOCUMENT is named as a failure names it.  The last line for each
# says how many were checked.

set -u
here=${0%/*}
# shellcheck source=tests/lib.sh
. "$here/lib.sh"
c_locale
getting_it='' archives=''
while [ $# -gt 0 ]; do
  case $1 in
  -g | -a) [ $# -ge 2 ] || usage "$1 takes a value" ;;
  esac
  case $1 in
  -g) getting_it=$2; files "$2"; shift 2 ;;
  -a) archives="$archives $2"; files "$2"; shift 2 ;;
  -*) usage "$1: no such option" ;;
  *) break ;;
  esac
done
[ $# -ge 1 ] || usage
operands "$@"
files "$@"
temporary_dir

# The files the archives hold, one a line.
for readme in $archives; do
  sh "$here/readme-list.sh" "$readme" | tr ' ' '\n'
  echo
done | sed '/^$/d' > "$tmp/listed"
# The names that are there beside the tree's, one a line.
{
  [ -z "$getting_it" ] || release_files "$getting_it" '<version>'
  cat "$tmp/listed"
} > "$tmp/known"
# The archives' files, their folders, and each below an archive's folder.
awk '{ print; while (sub(/\/[^\/]*$/, "")) print }' "$tmp/listed" | sort -u > "$tmp/held"
: > "$tmp/folders"
[ -z "$getting_it" ] || release_files "$getting_it" '<version>' |
  sed -n 's/\.tar\.gz$//p; s/\.zip$//p' > "$tmp/folders"
# The tree's files by their names alone.
find . -name .git -prune -o -name 'build*' -prune -o -type f -print 2> /dev/null |
  sed 's,.*/,,' | sort -u > "$tmp/names"

# there DOCUMENT NAME: NAME is one of the above.
there() {
  name=$(printf '%s\n' "$2" | sed 's/@PROJECT_VERSION@/<version>/g')
  dir=$(dirname "$1")
  case $name in
  /dev/*) return 0 ;;
  build/*) return 0 ;;
  /usr/local | /usr/local/* | /usr | /usr/*)
    rest=${name#/usr}
    rest=${rest#/local}
    rest=${rest#/}
    [ -z "$rest" ] || grep -q -x -F -e "$rest" "$tmp/held"
    return
    ;;
  /*) return 1 ;;
  esac
  [ -e "$dir/$name" ] || [ -e "$name" ] && return 0
  grep -q -x -F -e "$name" "$tmp/known" "$tmp/held" "$tmp/names" && return 0
  top=${name%%/*} below=${name#*/}
  [ "$top" != "$name" ] && grep -q -x -F -e "$top" "$tmp/folders" &&
    grep -q -x -F -e "${below%/}" "$tmp/held"
}

failed=0
for document in "$@"; do
  read_document "$document" | awk -f "$here/links.awk" > "$tmp/links" || exit 1
  dir=$(dirname "$document")
  checked=0
  while IFS='	' read -r line kind target path; do
    if [ "$kind" = fault ]; then
      echo "$document:$line: $target"
      failed=1
      continue
    fi
    checked=$((checked + 1))
    if [ "$kind" = name ]; then
      there "$document" "$path" && continue
      echo "$document:$line: $path: no such file in the tree, the release, an archive or an install"
    else
      case $path in
      /*)
        echo "$document:$line: $target is an absolute path:" \
          "link to a file of the tree by its relative path"
        ;;
      *)
        [ -e "$dir/$path" ] && continue
        echo "$document:$line: $target names nothing in the tree (no $dir/$path)"
        ;;
      esac
    fi
    failed=1
  done < "$tmp/links"
  echo "$document: $checked links and file names checked"
  if [ "$checked" -eq 0 ]; then
    echo "$document: gives no link to a file and no file name: nothing to check"
    failed=1
  fi
done
exit $failed
