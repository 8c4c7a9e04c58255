#!/bin/sh
# Hold the documents' check, figures.sh, to what it must catch: each
# plant of figure-plants.txt, a wrong or unreadable figure put in a copy
# of a document, must make the check fail with a message that holds the
# plant's fragment, while the copy as it stands passes.
#
#   figure-plants.sh SOURCE-DIR DOCUMENT... -- PROGRAM
#
# DOCUMENT is a document that figures.sh reads, named from SOURCE-DIR as
# the check names it (tests/not-figures.txt goes by that name): each one
# must have a plant, and no plant may go elsewhere.  The copies have the
# same names in a scratch directory, all of them there at once, as in the
# source tree, and the check runs there.

set -u
here=$(cd "${0%/*}" && pwd) || exit 1
table=$here/figure-plants.txt
source=$1
shift
documents=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  documents="$documents$1
"
  shift
done
if [ $# -ne 2 ] || [ -z "$documents" ]; then
  echo "usage: figure-plants.sh SOURCE-DIR DOCUMENT... -- PROGRAM"
  exit 1
fi
program=$2
case $program in /*) ;; *) program=$PWD/$program ;; esac

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/tree"
failed=0 plants=0

fail() {
  printf '%s\n' "$1"
  failed=$((failed + 1))
}

# check DOCUMENT: the check run on the scratch copy of DOCUMENT, its
# output in $tmp/out; its status is the check's.
check() {
  (cd "$tmp/tree" && sh "$here/figures.sh" "$1" "$program" > "$tmp/out" 2>&1)
}

# failures: the check's output but for the results that hold.
failures() {
  grep -Ev '^[^ ]+:[0-9]+: ok: ' "$tmp/out" | sed 's/^/    /'
}

# copy DOCUMENT: the scratch copy of DOCUMENT, as it stands.
copy() {
  mkdir -p "$tmp/tree/$(dirname "$1")" && cp "$source/$1" "$tmp/tree/$1"
}

# The copies as they stand pass.
printf '%s' "$documents" > "$tmp/documents"
while IFS= read -r document; do
  copy "$document" || exit 1
done < "$tmp/documents"
while IFS= read -r document; do
  if ! check "$document"; then
    fail "$document, as it stands, fails the check:"
    failures
  fi
done < "$tmp/documents"

# plant: the plant's copy of the document, WHERE (text found in it just
# once) replaced with WHAT; \n in either is a line end.
plant() {
  WHERE=$where WHAT=$what awk '
    { text = text $0 "\n" }
    END {
      where = ENVIRON["WHERE"]; what = ENVIRON["WHAT"]
      gsub(/\\n/, "\n", where); gsub(/\\n/, "\n", what)
      rest = text; found = 0
      while ((at = index(rest, where)) > 0) { found++; rest = substr(rest, at + length(where)) }
      if (found != 1) { print found " times"; exit 1 }
      at = index(text, where)
      printf "%s", substr(text, 1, at - 1) what substr(text, at + length(where)) > ENVIRON["COPY"]
    }' "$source/$document"
}

# said FRAGMENT: the check's failures that name a line of the document
# and hold FRAGMENT as words of their own, not part of a longer number
# or word; its status says whether there is one.
said() {
  FRAGMENT=$1 DOCUMENT=$document awk '
    index($0, ENVIRON["DOCUMENT"] ":") == 1 {
      rest = substr($0, length(ENVIRON["DOCUMENT"]) + 2)
      if (rest !~ /^[0-9]+: / || rest ~ /^[0-9]+: (ok|left out on [a-z]+): /) next
      f = ENVIRON["FRAGMENT"]
      for (from = 1; (k = index(substr(rest, from), f)) > 0; from = at + 1) {
        at = from + k - 1; after = substr(rest, at + length(f), 2)
        if ((at == 1 || substr(rest, at - 1, 1) !~ /[0-9A-Za-z.,]/) &&
            after !~ /^[0-9A-Za-z]/ && after !~ /^[.,][0-9]/) { print; found = 1; next }
      }
    }
    END { exit !found }' "$tmp/out"
}

# field N: the Nth field of the table's row.
field() {
  printf '%s\n' "$row" | cut -f "$1"
}

at=0
while IFS= read -r row; do
  at=$((at + 1))
  case $row in '' | '#'*) continue ;; esac
  plants=$((plants + 1))
  line="figure-plants.txt:$at"
  document=$(field 1) where=$(field 2) what=$(field 3) fragment=$(field 4) not=
  case $(printf '%s' "$row" | tr -cd '\t' | wc -c) in
  3) ;;
  4) not=$(field 5) ;;
  *)
    fail "$line: not the fields DOCUMENT, WHERE, WHAT, FRAGMENT and, if need be, NOT, parted by tabs"
    continue
    ;;
  esac
  if ! grep -Fqx -- "$document" "$tmp/documents"; then
    fail "$line: $document is not a document that the check reads"
    continue
  fi
  printf '%s\n' "$document" >> "$tmp/planted"
  if ! found=$(COPY=$tmp/tree/$document plant); then
    fail "$line: $document holds \"$where\" $found, not once"
    continue
  fi
  check "$document"
  status=$?
  copy "$document" || exit 1
  if [ "$status" -eq 0 ]; then
    fail "$line: $document passes the check with \"$what\" for \"$where\""
  elif ! said "$fragment" > "$tmp/said"; then
    fail "$line: with \"$what\" for \"$where\", the check fails on $document, but never says \"$fragment\":"
    failures
  elif [ -n "$not" ] && said "$not" > "$tmp/misread"; then
    fail "$line: with \"$what\" for \"$where\", the check says \"$not\", a claim the text does not make:"
    sed 's/^/    /' "$tmp/misread"
  else
    printf '%s: ok: %s\n' "$line" "$(head -n 1 "$tmp/said")"
  fi
done < "$table"

while IFS= read -r document; do
  grep -Fqx -- "$document" "$tmp/planted" 2> /dev/null ||
    fail "$document has no plant in figure-plants.txt"
done < "$tmp/documents"

echo "$plants plants, $failed wrong"
[ "$plants" -gt 0 ] && [ "$failed" -eq 0 ]
