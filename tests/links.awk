# The check of links.sh: the links of one document, the file names it
# gives and the anchors of its headings, one a line, its fields apart by
# the unit separator (\037), which no document holds, so that an empty
# field stays one:
#
#   LINE link TARGET PATH FRAGMENT TEXT
#   LINE name NAME NAME
#   LINE anchor ANCHOR
#   LINE fault WHAT
#
# LINE is where each stands.  PATH is the file a link's TARGET names, its
# %XX escapes decoded, its query and #fragment taken off, empty for a
# link within the page (#heading); FRAGMENT what follows its "#", decoded
# too; TEXT the link's text, or an image's, its code spans' backticks
# taken off and its line ends made blanks, empty for a definition.  A
# file name is one in a code span of markdown, or a word of plain text's
# prose.  ANCHOR is a heading's, as the common markdown renderers make it,
# GitHub's among them: its title in lower case, with what is no letter,
# digit, blank, "_" or "-" dropped (punctuation beyond ASCII too) and each
# blank made "-", and "-1", "-2"... after it where a heading before has
# the same.  WHAT is what the reader cannot read, or finds wrong.  It
# reads what each line of the document is, as document-reader.awk says:
#
#   awk -f links.awk LINES
#
# A target is that of an inline link or image, [text](TARGET "title") or
# ![alt](<TARGET>), or of a link definition, [label]: TARGET.  A
# paragraph is read whole, so that a link reflowed across lines is still
# one link.  Left out are what is no prose (a block, a comment), a code
# span and an HTML comment within a line, and a target with a scheme
# (https:, mailto:), which names no file of the tree.

BEGIN {
  FS = "\t"; OFS = "\037"
  # The extensions of the files a document may name.
  extensions = "md txt in sh awk cmake json cpp h rc gz zip deb exe bat cmd ps1 html pdf 1 sha256"
  for (i = 0; i < 16; i++) hex[substr("0123456789abcdef", i + 1, 1)] = i
  for (i = 0; i < 16; i++) hex[substr("0123456789ABCDEF", i + 1, 1)] = i
  for (i = 1; i < 256; i++) char[i] = sprintf("%c", i)
}

function target(line, t, text,  path, fragment) {
  if (t == "" || t ~ /^[A-Za-z][A-Za-z0-9+.-]*:/) return
  path = t; fragment = ""
  if (index(path, "#")) {
    fragment = substr(path, index(path, "#") + 1); path = substr(path, 1, index(path, "#") - 1)
  }
  sub(/\?.*/, "", path)
  gsub(/`/, "", text); gsub(/[ \t\n]+/, " ", text); sub(/^ /, "", text); sub(/ $/, "", text)
  print line, "link", t, decoded(path), decoded(fragment), text
}
# S with its %XX escapes decoded.
function decoded(s,  out, c) {
  out = ""
  while (match(s, /%[0-9A-Fa-f][0-9A-Fa-f]/)) {
    c = hex[substr(s, RSTART + 1, 1)] * 16 + hex[substr(s, RSTART + 2, 1)]
    out = out substr(s, 1, RSTART - 1) (c ? char[c] : "%00")
    s = substr(s, RSTART + 3)
  }
  return out s
}

# The anchor of a heading of TITLE, at LINE.
function anchor(line, title,  a, base) {
  a = tolower(title)
  # Punctuation beyond ASCII too: Latin-1's, and Unicode's General
  # Punctuation (dashes, quotes, spaces), in UTF-8.
  gsub(/\302[\240-\277]|\342\200[\200-\277]|\342\201[\200-\257]/, "", a)
  gsub(/[^a-z0-9 _\200-\377-]/, "", a)
  gsub(/ /, "-", a)
  base = a
  while (a in anchors) a = base "-" (++again[base])
  anchors[a] = 1
  print line, "anchor", a
}

# A file name: a word of letters, digits and _.-+/<>@, not a number,
# that holds a folder's slash, or ends in one of the extensions below.
function name(line, w,  ext) {
  sub(/^[("']+/, "", w); sub(/[.,;:)"']+$/, "", w)
  if (w !~ /^[A-Za-z_<.\/][A-Za-z0-9_.\/<>@+-]*$/ || w ~ /^\.[^\/]*$/ || w == "/") return
  ext = w; sub(/.*\./, "", ext)
  if (w ~ /\// || (w ~ /[^.]\.[^.\/]+$/ && index(" " extensions " ", " " ext " ")))
    print line, "name", w, w
}

# The number of line ends in S before position AT.
function lines_before(s, at,  t) {
  t = substr(s, 1, at - 1)
  return gsub(/\n/, "", t)
}

# S with its code spans and HTML comments made blanks, line ends kept.
function hide(s,  out, open, shut, rest, end, span) {
  out = ""
  while (match(s, /`+|<!--/)) {
    open = substr(s, RSTART, RLENGTH)
    out = out substr(s, 1, RSTART - 1)
    rest = substr(s, RSTART + RLENGTH)
    shut = (open == "<!--") ? "-->" : open
    end = index(rest, shut)
    if (!end) { out = out open; s = rest; continue }
    span = open substr(rest, 1, end - 1 + length(shut))
    gsub(/[^\n]/, " ", span)
    out = out span
    s = substr(rest, end + length(shut))
  }
  return out s
}

# The paragraph ends: the target after each "](", past the blanks and
# the line end that may stand before it, up to a blank or the
# parenthesis that closes the link (a pair of parentheses may stand in
# it), or within <>; and the text before it, from the "[" that the "]"
# closes.
function paragraph(  s, from, at, rest, t, i, ch, depth, open) {
  s = hide(text)
  from = 1
  while ((at = index(substr(s, from), "](")) > 0) {
    at += from + 1
    from = at
    depth = 0
    for (open = at - 3; open > 0; open--) {
      ch = substr(s, open, 1)
      if (ch == "]") depth++
      else if (ch == "[" && !depth--) break
    }
    rest = substr(s, at)
    match(rest, /^[ \t]*\n?[ \t]*/)
    at += RLENGTH
    rest = substr(rest, RLENGTH + 1)
    if (substr(rest, 1, 1) == "<") {
      i = index(rest, ">")
      t = i ? substr(rest, 2, i - 2) : ""
    } else {
      t = ""; depth = 0
      for (i = 1; i <= length(rest); i++) {
        ch = substr(rest, i, 1)
        if (ch ~ /[ \t\n]/ || (ch == ")" && depth == 0)) break
        if (ch == "(") depth++
        if (ch == ")") depth--
        t = t ch
      }
    }
    target(first + lines_before(s, at), t, open ? substr(text, open + 1, at - 3 - open) : "")
  }
  text = ""
}

{ t = $0; sub(/^[^\t]*\t[^\t]*\t?/, "", t) }
$2 == "format" { format = t; next }
$2 == "fault" { print $1, "fault", t; next }
$2 == "code" { name($1, t); next }
format == "text" && ($2 == "prose" || $2 == "para") {
  n = split(t, w, /[ \t]+/)
  for (i = 1; i <= n; i++) name($1, w[i])
  next
}
($2 == "prose" || $2 == "para" || $2 == "stray") && t ~ /^ ? ? ?\[[^]]+\]:/ {
  paragraph()
  sub(/^ ? ? ?\[[^]]+\]:[ \t]*/, "", t)
  sub(/[ \t].*/, "", t)
  if (t ~ /^<.*>$/) t = substr(t, 2, length(t) - 2)
  target($1, t, "")
  next
}
$2 == "para" || $2 == "heading" { paragraph() }
$2 == "prose" || $2 == "para" || $2 == "stray" || $2 == "heading" {
  if ($2 == "heading") { sub(/^[0-9]+ /, "", t); anchor($1, t) }
  if (text == "") first = $1
  else text = text "\n"
  text = text t
  if ($2 == "heading") paragraph()
  next
}
{ paragraph() }
END { paragraph() }
