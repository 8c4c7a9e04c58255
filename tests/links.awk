# The check of links.sh: the links of one document to files and the file
# names it gives, one a line, as "LINE<TAB>link<TAB>TARGET<TAB>PATH",
# LINE being where TARGET stands and PATH the file it names, its %XX
# escapes decoded and its #fragment taken off, or as
# "LINE<TAB>name<TAB>NAME<TAB>NAME".  A file name is one in a code span
# of markdown, or a word of plain text's prose.  What the reader cannot
# read, or finds wrong, is "LINE<TAB>fault<TAB>WHAT".  It reads what each
# line of the document is, as document-reader.awk says:
#
#   awk -f links.awk LINES
#
# A target is that of an inline link or image, [text](TARGET "title") or
# ![alt](<TARGET>), or of a link definition, [label]: TARGET.  A
# paragraph is read whole, so that a link reflowed across lines is still
# one link.  Left out are what is no prose (a block, a comment), a code
# span and an HTML comment within a line, and a target that is no file:
# one with a scheme (https:, mailto:) or one within the page (#heading).

BEGIN {
  FS = "\t"
  # The extensions of the files a document may name.
  extensions = "md txt in sh awk cmake json cpp h rc gz zip deb exe bat cmd ps1 html pdf 1 sha256"
  for (i = 0; i < 16; i++) hex[substr("0123456789abcdef", i + 1, 1)] = i
  for (i = 0; i < 16; i++) hex[substr("0123456789ABCDEF", i + 1, 1)] = i
  for (i = 1; i < 256; i++) char[i] = sprintf("%c", i)
}

function target(line, t,  path, out, c) {
  if (t == "" || t ~ /^#/ || t ~ /^[A-Za-z][A-Za-z0-9+.-]*:/) return
  path = t
  sub(/[#?].*/, "", path)
  out = ""
  while (match(path, /%[0-9A-Fa-f][0-9A-Fa-f]/)) {
    c = hex[substr(path, RSTART + 1, 1)] * 16 + hex[substr(path, RSTART + 2, 1)]
    out = out substr(path, 1, RSTART - 1) (c ? char[c] : "%00")
    path = substr(path, RSTART + 3)
  }
  printf "%d\tlink\t%s\t%s\n", line, t, out path
}

# A file name: a word of letters, digits and _.-+/<>@, not a number,
# that holds a folder's slash, or ends in one of the extensions below.
function name(line, w,  ext) {
  sub(/^[("']+/, "", w); sub(/[.,;:)"']+$/, "", w)
  if (w !~ /^[A-Za-z_<.\/][A-Za-z0-9_.\/<>@+-]*$/ || w ~ /^\.[^\/]*$/ || w == "/") return
  ext = w; sub(/.*\./, "", ext)
  if (w ~ /\// || (w ~ /[^.]\.[^.\/]+$/ && index(" " extensions " ", " " ext " ")))
    printf "%d\tname\t%s\t%s\n", line, w, w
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
# it), or within <>.
function paragraph(  s, from, at, rest, t, i, ch, depth) {
  s = hide(text)
  from = 1
  while ((at = index(substr(s, from), "](")) > 0) {
    at += from + 1
    from = at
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
    target(first + lines_before(s, at), t)
  }
  text = ""
}

{ t = $0; sub(/^[^\t]*\t[^\t]*\t?/, "", t) }
$2 == "format" { format = t; next }
$2 == "fault" { printf "%d\tfault\t%s\t\n", $1, t; next }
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
  target($1, t)
  next
}
$2 == "para" || $2 == "heading" { paragraph() }
$2 == "prose" || $2 == "para" || $2 == "stray" || $2 == "heading" {
  if ($2 == "heading") sub(/^[0-9]+ /, "", t)
  if (text == "") first = $1
  else text = text "\n"
  text = text t
  if ($2 == "heading") paragraph()
  next
}
{ paragraph() }
END { paragraph() }
