#!/bin/sh
# Every link that a document gives, and every file name it gives, names
# a file that is there (links.awk reads them, from what
# document-reader.awk says of each line).
#
#   links.sh [-g GETTING-IT] [-a ARCHIVE-README]... DOCUMENT...
#
# A link is followed as a browser follows it: it names a file of the
# tree, taken from the document's folder (a link to an absolute path
# fails, since the tree is read wherever it is unpacked), or the page
# itself (#heading alone), and a #fragment names a heading of that page,
# a markdown one, by its anchor (links.awk).  A link whose text is the
# name of a file of the tree, as a file name below is, is to that file.
#
# A file name, <version> or @PROJECT_VERSION@ standing for the release's
# version, is one of these:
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
# fails: it has nothing to check.  DOCUMENT is named as a failure names
# it.  The last line for each says how many were checked.

set -u
here=${0%/*}
# shellcheck source=tests/conventions.sh
. "$here/conventions.sh"
# shellcheck source=tests/document-checks.sh
. "$here/document-checks.sh"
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

# where FILE: the path of FILE from the root, its folders' links resolved.
where() {
  (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd -P)" "$(basename "$1")")
}
# anchors DOCUMENT: the anchors of the headings of DOCUMENT, a markdown
# one, one a line.
anchors() {
  read_document "$1" | awk -f "$here/links.awk" | sed -n "s/^[0-9]*${us}anchor${us}//p"
}
# link: the link of $line, to $path, #$fragment in it, with the text $text,
# is one that a browser follows to a file of the tree, and a heading of it
# where it names one.
link() {
  case $path in
  /*)
    echo "$document:$line: $target is an absolute path: link to a file of the tree by its relative path"
    return 1
    ;;
  esac
  case $dir in
  .) file=$path ;;
  *) file=$dir/$path ;;
  esac
  if [ -z "$path" ]; then
    file=$document
  elif [ ! -e "$file" ]; then
    echo "$document:$line: $target names nothing in the tree (no $file)"
    return 1
  fi
  # A link whose text names a file of the tree, as a file name does, is
  # to that file.
  named=
  if [ -z "$text" ]; then
    :
  elif [ -f "$dir/$text" ]; then
    named=$dir/$text
  elif [ -f "$text" ]; then
    named=$text
  elif grep -q -x -F -e "$text" "$tmp/names"; then
    named=$text
    [ "${file##*/}" != "$text" ] || named=$file
  fi
  if [ -n "$named" ] && [ "$(where "$named")" != "$(where "$file")" ]; then
    echo "$document:$line: $target: the link's text names the file $text, but it is to $file"
    return 1
  fi
  [ -n "$fragment" ] || return 0
  case $file in
  *.md) ;;
  *)
    echo "$document:$line: $target: $file is no markdown document, whose headings a #fragment names"
    return 1
    ;;
  esac
  anchors "$file" | grep -q -x -F -e "$fragment" && return 0
  echo "$document:$line: $target: no heading of $file has the anchor $fragment" \
    "(a heading's title in lower case, blanks made \"-\", punctuation dropped)"
  return 1
}

us=$(printf '\037')
failed=0
for document in "$@"; do
  read_document "$document" | awk -f "$here/links.awk" > "$tmp/links" || exit 1
  dir=$(dirname "$document")
  checked=0
  while IFS=$us read -r line kind target path fragment text; do
    case $kind in
    fault)
      echo "$document:$line: $target"
      failed=1
      ;;
    name)
      checked=$((checked + 1))
      there "$document" "$path" && continue
      echo "$document:$line: $path: no such file in the tree, the release, an archive or an install"
      failed=1
      ;;
    link)
      checked=$((checked + 1))
      link || failed=1
      ;;
    esac
  done < "$tmp/links"
  echo "$document: $checked links and file names checked"
  if [ "$checked" -eq 0 ]; then
    echo "$document: gives no link to a file and no file name: nothing to check"
    failed=1
  fi
done
exit $failed
