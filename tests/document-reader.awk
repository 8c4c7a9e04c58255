# The one reader of the documents, for figures.sh, commands.sh and
# links.sh (links.awk).  It reads one document and says of each of its
# lines what it is, one record a line, "LINE<TAB>KIND<TAB>TEXT":
#
#   prose    a line of a paragraph, as it reads
#   para     a line that begins a paragraph: a list item, a tag, the
#            Description's synopsis and its long text
#   heading  TEXT is "LEVEL TITLE"
#   blank    a blank line: it ends a paragraph, not a block
#   layout   a line that shows nothing: a request, a fence, a table's
#            format or rule, a field of a control file
#   comment  TEXT what the comment says
#   row      a table row, its cells trimmed, "|" between two
#   rule     a table's rule between two rows
#   stray    a line that shows a prompt but is no line of a block, as
#            its format renders it, and the rest of its paragraph
#   code     a code span of a markdown paragraph, after its lines, LINE
#            where it starts, its line ends made blanks
#   block    a block begins: TEXT is its form (indent, fence, EX, nf)
#   end      the block ends
#   prompt   in a block, an example's command: TEXT is "sh COMMAND",
#            "cmd COMMAND" or "ps COMMAND", the prompt taken off
#   more     in a block, a line that goes on the command before it, the
#            line end between read as a blank (after "> " or ">> " in an
#            example, the prompt taken off)
#   joined   in a block, a line that goes on the command before it, whose
#            last character escaped the line end: both are taken out
#   output   in a block, a line an example shows
#   command  in a block before its first prompt, a command
#   listing  in a block after a line "This folder holds:", a file
#   fault    TEXT what cannot be read, or what a user who copied it
#            would type wrongly: a command cut short, a look-alike of a
#            character a shell reads
#
# A first record, line 0, "format", names the format.
# Between block and end stand only the kinds from prompt on, blank,
# layout and comment.  A line of a block is given without the indent of
# the block's first line.  Text after a comment on the same line is read
# as any other line.
#
#   awk -v format=markdown|roff|text|control -f document-reader.awk DOCUMENT
#
# The formats are named in read_document, in document-checks.sh, which
# runs this.
#
# A block is what its format renders as one: in markdown, lines indented
# by four blanks or a tab (to a column of four) after a blank line, or
# between fences of ``` or ~~~, with or without an info string; in plain
# text the indented lines; in a manual page, .EX to .EE and .nf to .fi.
# A prompt is "$ " (sh, "> " going on), "PS> " (PowerShell, ">> "
# going on) or a cmd prompt, a drive letter, ":\", a folder and "> ".
# Before the first prompt of a block, a command goes on to the next line
# as the shell it is written for reads it (shell_of), whatever the
# indent of that line: sh after a backslash that escapes the line end
# (joined), in a quote left open, and after a trailing |, && or ||;
# PowerShell in a quote or a bracket left open, and after a trailing
# pipe, comma or operator, or a backtick (more); cmd after a caret
# (joined).  A command that goes on past the end of its block is a fault.
#
# What a user copies, a code span or a line of a block, holds plain ASCII
# alone: any other character is a fault (plain, below).  A manual page's
# block is read as man renders it for a UTF-8 terminal, where \(en, for
# one, is an en dash; its prose and tables as they read.  Each check that
# reads a document through this reader fails on its faults.

BEGIN {
  FS = "\n"
  for (i = 1; i < 256; i++) byte[sprintf("%c", i)] = i
  # The characters that look like one a shell reads, by their code
  # points, with their names and what they look like.
  split("00A0 NO-BREAK SPACE|b;2007 FIGURE SPACE|b;2009 THIN SPACE|b;" \
        "202F NARROW NO-BREAK SPACE|b;200B ZERO WIDTH SPACE|n;FEFF ZERO WIDTH NO-BREAK SPACE|n;" \
        "00AD SOFT HYPHEN|n;2010 HYPHEN|m;2011 NON-BREAKING HYPHEN|m;2012 FIGURE DASH|m;" \
        "2013 EN DASH|m;2014 EM DASH|m;2015 HORIZONTAL BAR|m;2212 MINUS SIGN|m;" \
        "FF0D FULLWIDTH HYPHEN-MINUS|m;2018 LEFT SINGLE QUOTATION MARK|s;" \
        "2019 RIGHT SINGLE QUOTATION MARK|s;2032 PRIME|s;00B4 ACUTE ACCENT|s;" \
        "201C LEFT DOUBLE QUOTATION MARK|d;201D RIGHT DOUBLE QUOTATION MARK|d;" \
        "2033 DOUBLE PRIME|d", names, ";")
  like["b"] = "a blank"; like["n"] = "nothing"; like["m"] = "a minus (-)"
  like["s"] = "a single quote (\047)"; like["d"] = "a double quote (\")"
  for (i in names) {
    split(names[i], f, "|")
    lookalike[substr(f[1], 1, 4)] = substr(f[1], 6); looks[substr(f[1], 1, 4)] = like[f[2]]
  }
  # A roff escape \(NAME: the character as man renders it for a UTF-8
  # terminal, in a block, where a user copies it, and as it reads in prose
  # and tables, where it is read for its words and numbers.
  split("mi \342\210\222 - aq \047 \047 dq \" \" hy \342\200\220 - " \
        "en \342\200\223 _ em \342\200\224 _ bu \342\200\242 _ " \
        "lq \342\200\234 \" rq \342\200\235 \" oq \342\200\230 \047 " \
        "cq \342\200\231 \047 12 \302\275 1/2 14 \302\274 1/4 34 \302\276 3/4", f, " ")
  for (i = 1; i in f; i += 3) { rendered[f[i]] = f[i + 1]; read_as[f[i]] = f[i + 2] == "_" ? " " : f[i + 2] }
  put(0, "format", format)
}

function put(line, kind, text) {
  printf "%d\t%s\t%s\n", line, kind, text
  if (kind ~ /^(code|prompt|more|joined|output|command|listing)$/) plain(line, kind, text)
}

# What a user copies, a code span or a line of a block, is plain ASCII
# (and tabs): a character beyond it may look like one that a shell reads,
# a dash like a minus, a curly quote like a straight one, a no-break
# space like a blank, and be none; a control character shows nothing.
# The first such character of TEXT is a fault, named by its code point
# (a byte that is no UTF-8 by its value), and by its name and what it
# looks like where it is such a look-alike.
function plain(line, kind, text,  i, b, n, k, c, cp, hex, what) {
  if (!match(text, /[^\t -~]/)) return
  i = RSTART; b = byte[substr(text, i, 1)]
  n = b >= 240 ? 4 : b >= 224 ? 3 : b >= 192 ? 2 : b >= 128 ? 0 : 1
  cp = n == 1 ? b : n == 2 ? b - 192 : n == 3 ? b - 224 : b - 240
  for (k = 1; k < n; k++) {
    c = byte[substr(text, i + k, 1)]
    if (c < 128 || c >= 192) { n = 0; break }
    cp = cp * 64 + c - 128
  }
  hex = sprintf("%04X", cp)
  what = (kind == "code" ? "a code span" : "a line of a block") \
    (format == "roff" ? ", as man renders it for a UTF-8 terminal," : "") " holds " \
    (n == 0 ? "the byte " sprintf("%02X", b) : "U+" hex)
  if (n && hex in lookalike)
    what = what " " lookalike[hex] ", which looks like " looks[hex] " but is no character a shell" \
      " reads as one"
  put(line, "fault", what ": what a user copies is plain ASCII")
}

# The prompt of S, sh, cmd or ps, into prompt_kind, and S without it
# into prompt_rest; 0 where S has none.
function prompt_of(s) {
  if (s ~ /^\$ /) { prompt_kind = "sh"; prompt_rest = substr(s, 3); return 1 }
  if (s ~ /^PS> /) { prompt_kind = "ps"; prompt_rest = substr(s, 5); return 1 }
  if (match(s, /^[A-Z]:\\[^>]*> /)) {
    prompt_kind = "cmd"; prompt_rest = substr(s, RLENGTH + 1); return 1
  }
  return 0
}

# Leading tabs as blanks, to the next column of four.
function detab(s,  out, c, i) {
  out = ""
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == " ") out = out " "
    else if (c == "\t") { out = out " "; while (length(out) % 4) out = out " " }
    else break
  }
  return out substr(s, i)
}
function indent_of(s) { match(s, /^ */); return RLENGTH }

# Blocks.
function block_starts(line, form) {
  put(line, "block", form)
  inblock = 1; base = -1; example = 0; continuing = 0; goes_on = ""
  as_listing = listing_next; listing_next = 0
  last_block_line = line
}
function block_ends() {
  if (!inblock) return
  left_open("the end of its block")
  put(last_block_line, "end", "")
  inblock = 0
}
# A line S of a block, its indent already as blanks.
function block_line(s, line,  depth) {
  last_block_line = line
  if (s ~ /^[ \t]*$/) {
    put(line, example && !continuing ? "output" : "blank", "")
    # A command left open goes on past a blank line; an escaped line end
    # takes the blank line, and the command ends.
    if (goes_on != "more") goes_on = ""
    return
  }
  depth = indent_of(s)
  if (base < 0) base = depth
  s = substr(s, (depth < base ? depth : base) + 1)
  if (as_listing) { put(line, "listing", s); return }
  if (prompt_of(s)) {
    left_open("a prompt")
    example = 1; continuing = 1
    put(line, "prompt", prompt_kind " " prompt_rest)
    return
  }
  if (example) {
    if (continuing && prompt_kind == "sh" && s ~ /^> /) { put(line, "more", substr(s, 3)); return }
    if (continuing && prompt_kind == "ps" && s ~ /^>> /) { put(line, "more", substr(s, 4)); return }
    continuing = 0
    put(line, "output", s)
    return
  }
  if (goes_on == "") { shell = shell_of(s); quote = ""; brackets = 0 }
  put(line, goes_on == "" ? "command" : goes_on, s)
  command_line = line
  goes_on = goes_on_after(s)
}
# A command that goes on to WHAT, which no command can go on to, is cut
# short.
function left_open(what) {
  if (goes_on != "")
    put(command_line, "fault", "the " shell " command goes on to " what ", so a line of it is" \
        " missing, or its last line ends in a character too many")
  goes_on = ""
}
# The shell a command of a block is written for, told by its first line:
# cmd for rem, set NAME=VALUE and certutil; PowerShell for a line that
# begins with a variable ($name), a type ([Name]::) or a cmdlet
# (Verb-Noun); sh for any other.
function shell_of(s) {
  if (s ~ /^(rem( |$)|set [A-Za-z_][A-Za-z0-9_]*=|certutil )/) return "cmd"
  if (s ~ /^(\$[A-Za-z_{]|\[[A-Za-z.]+\]::|[A-Z][a-z]+-[A-Z][A-Za-z]*( |$))/) return "ps"
  return "sh"
}
# How the line S of a command in $shell goes on to the next: "joined",
# "more" or "" where the command ends, as the heading of this file says.
# A quote (quote) and PowerShell's brackets (brackets) carry over from
# line to line; a comment (after # at the start of a word, but in cmd)
# runs to the end of the line.
function goes_on_after(s,  n, i, c, escape, rest) {
  n = length(s); rest = s
  escape = shell == "sh" ? "\\" : shell == "cmd" ? "^" : "`"
  for (i = 1; i <= n; i++) {
    c = substr(s, i, 1)
    if (quote == "\047" || (quote != "" && shell == "cmd")) {
      if (c == quote) quote = ""
      continue
    }
    if (c == escape) {
      if (i == n) return shell == "ps" ? "more" : "joined"
      i++
      continue
    }
    if (quote != "") {
      if (c == quote) quote = ""
      continue
    }
    if (c == "\"" || (c == "\047" && shell != "cmd")) { quote = c; continue }
    if (c == "#" && shell != "cmd" &&
        (i == 1 || substr(s, i - 1, 1) ~ (shell == "ps" ? "[ \t;|(){}]" : "[ \t;&|()<>]"))) {
      rest = substr(s, 1, i - 1)
      break
    }
    if (shell == "ps" && c ~ /[({[]/) brackets++
    if (shell == "ps" && c ~ /[]})]/) brackets--
  }
  if (quote != "" || brackets > 0) return "more"
  sub(/[ \t]+$/, "", rest)
  if (shell == "sh" && rest ~ /(\||&&)$/) return "more"
  if (shell == "ps" && (rest ~ /[|,+*\/%=]$/ || rest ~ /(^|[ \t])-$/ ||
      rest ~ /(^|[ \t])-([ic]?(eq|ne|gt|ge|lt|le|like|notlike|match|notmatch|replace|contains|notcontains|split|join)|and|or|xor|band|bor|bxor)$/))
    return "more"
  return ""
}

# Prose.  A paragraph that shows a prompt is no block: it and the rest
# of its paragraph are stray.
function prose(line, kind, s,  t) {
  t = s; sub(/^[ \t]+/, "", t)
  if (prompt_of(t)) stray = 1
  put(line, stray ? "stray" : kind, s)
  listing_next = (s == "This folder holds:")
  if (format != "markdown") return
  if (kind == "para") paragraph_ends()
  if (ptext == "") pline = line
  else ptext = ptext "\n"
  ptext = ptext s
}
function paragraph_ends() {
  stray = 0
  if (ptext != "") code_spans(ptext, pline)
  ptext = ""
}
# The code spans of a markdown paragraph S, whose first line is LINE, each
# a record, its line ends made blanks, a blank at both ends taken off.
function code_spans(s, line,  open, rest, end, span, t) {
  while (match(s, /`+/)) {
    open = substr(s, RSTART, RLENGTH)
    t = substr(s, 1, RSTART - 1); line += gsub(/\n/, "", t)
    rest = substr(s, RSTART + RLENGTH)
    end = index(rest, open)
    # A closing run is as long as the opening one, and no longer.
    while (end && substr(rest, end + length(open), 1) == "`") {
      t = index(substr(rest, end + length(open)), open)
      end = t ? end + length(open) + t - 1 : 0
    }
    if (!end) { s = rest; continue }
    span = substr(rest, 1, end - 1)
    s = substr(rest, end + length(open))
    t = span; gsub(/\n/, " ", span)
    if (span ~ /^ .* $/ && span !~ /^ *$/) span = substr(span, 2, length(span) - 2)
    put(line, "code", span)
    line += gsub(/\n/, "", t)
  }
}

# A roff line as it reads: escapes made text, font and size changes taken
# out.  An escape not known here is a fault, so that none hides a number
# or a command.
function unroff(s, line,  t, out, name) {
  gsub(/\\-/, "-", s)
  out = ""
  while (match(s, /\\\(../)) {
    name = substr(s, RSTART + 2, 2)
    if (!(name in rendered)) break
    out = out substr(s, 1, RSTART - 1) (inblock ? rendered[name] : read_as[name])
    s = substr(s, RSTART + 4)
  }
  s = out s
  gsub(/\\[&%|^c]/, "", s); gsub(/\\[ ~]/, " ", s)
  gsub(/\\f([BIRP]|\([A-Z][A-Z]|\[[^]]*\])/, "", s)
  gsub(/\\s[-+]?([0-9]|\([0-9][0-9]|\[[^]]*\])/, "", s)
  t = s; gsub(/\\e/, "", t)
  if (match(t, /\\.?/))
    put(line, "fault", "cannot read the roff escape " substr(t, RSTART, RLENGTH) \
        ": write it as \\-, \\& \\e, a font change or a character this reader knows (\\(aq \\(dq" \
        " \\(mi \\(hy \\(en \\(em \\(bu \\(lq \\(rq \\(oq \\(cq \\(12 \\(14 \\(34)")
  gsub(/\\e/, "\\", s)
  return s
}

# The arguments of a roff request, quotes taken off, into arg[1..]; their
# count.
function args(s,  c, q) {
  c = 0
  while (s != "") {
    sub(/^[ \t]+/, "", s)
    if (s == "") break
    if (substr(s, 1, 1) == "\"") {
      q = index(substr(s, 2), "\"")
      if (!q) q = length(s)
      arg[++c] = substr(s, 2, q - 1); s = substr(s, q + 2)
    } else {
      q = match(s, /[ \t]/)
      if (!q) q = length(s) + 1
      arg[++c] = substr(s, 1, q - 1); s = substr(s, q)
    }
  }
  return c
}

# Markdown.
format == "markdown" { markdown($0, NR) }
function markdown(s, line,  d, t, rest) {
  if (incomment) {
    if (!index(s, "-->")) { put(line, "comment", s); return }
    incomment = 0
    rest = substr(s, index(s, "-->") + 3)
    put(line, "comment", substr(s, 1, index(s, "-->") - 1))
    if (rest !~ /^[ \t]*$/) markdown(rest, line)
    return
  }
  if (fence != "") {
    t = s; sub(/^ */, "", t)
    if (substr(t, 1, length(fence)) == fence && substr(t, length(fence) + 1) ~ /^[`~]*[ \t]*$/ &&
        substr(t, 1, 1) == substr(fence, 1, 1)) {
      fence = ""; put(line, "layout", s); last_block_line = line; block_ends(); blank = 1
      return
    }
    t = detab(s)
    t = substr(t, (indent_of(t) < fence_indent ? indent_of(t) : fence_indent) + 1)
    block_line(t, line)
    return
  }
  d = detab(s)
  if (indented(d, line)) return
  if (match(d, /^ *(```+|~~~+)/)) {
    t = substr(d, 1, RLENGTH); rest = substr(d, RLENGTH + 1)
    fence_indent = indent_of(t); sub(/^ */, "", t)
    # A backtick fence's info string holds no backtick.
    if (substr(t, 1, 1) != "`" || index(rest, "`") == 0) {
      fence = t; paragraph_ends(); block_starts(line, "fence"); put(line, "layout", s)
      return
    }
  }
  blank = 0
  if (d ~ /^ *<!--/) {
    t = d; sub(/^ *<!--/, "", t)
    if (!index(t, "-->")) { incomment = 1; put(line, "comment", t); blank = 1; return }
    rest = substr(t, index(t, "-->") + 3)
    put(line, "comment", substr(t, 1, index(t, "-->") - 1))
    blank = 1
    if (rest !~ /^[ \t]*$/) markdown(rest, line)
    return
  }
  if (d ~ /^ *\|/) {
    paragraph_ends()
    if (d ~ /^ *\|[-:| ]+\| *$/) { put(line, "rule", s); return }
    t = d; sub(/^ *\| */, "", t); sub(/ *\| *$/, "", t); gsub(/ *\| */, "|", t)
    put(line, "row", t)
    return
  }
  if (d ~ /^#+ /) {
    paragraph_ends()
    match(d, /^#+/); level = RLENGTH
    rest = substr(d, level + 2); sub(/[ #]*$/, "", rest)
    put(line, "heading", level " " rest)
    return
  }
  if (d ~ /^ *([-*+]|[0-9]+\.) /) { paragraph_ends(); prose(line, "para", s); return }
  prose(line, "prose", s)
}
# A blank line, or a line of a block indented by four or more, as markdown
# and plain text have them: 1 where D, a line with its indent as blanks,
# is one of them.  A blank line in an indented block belongs to it if the
# block goes on after it.
function indented(d, line) {
  if (d ~ /^ *$/) {
    if (inblock) { held++; held_line[held] = line; return 1 }
    paragraph_ends(); put(line, "blank", ""); blank = 1
    return 1
  }
  if (inblock && d ~ /^    /) { release_held(1); block_line(d, line); return 1 }
  if (blank && d ~ /^    /) {
    paragraph_ends(); block_starts(line, "indent"); block_line(d, line)
    return 1
  }
  if (inblock) { block_ends(); release_held(0) }
  return 0
}
# The blank lines held in a block: in it where it goes on, else after it.
function release_held(in_it,  i) {
  for (i = 1; i <= held; i++) {
    if (in_it) block_line("", held_line[i])
    else { paragraph_ends(); put(held_line[i], "blank", ""); blank = 1 }
  }
  held = 0
}

# Plain text: paragraphs, and blocks indented by four or more.
format == "text" {
  if (indented(detab($0), NR)) next
  blank = 0
  prose(NR, "prose", $0)
  next
}

# A manual page: text lines, font requests that hold text, headings,
# blocks between .EX and .EE or .nf and .fi, tables between .TS and .TE,
# comments; any other request is layout.
format == "roff" && intable {
  if ($0 ~ /^\.TE/) { intable = 0; put(NR, "layout", $0); next }
  if (intable == 1) {
    if (match($0, /tab\(.\)/)) tab = substr($0, RSTART + 4, 1)
    if ($0 ~ /;[ \t]*$/) { put(NR, "layout", $0); next }
    intable = 2
  }
  if (intable == 2) { if ($0 ~ /\.[ \t]*$/) intable = 3; put(NR, "layout", $0); next }
  if ($0 ~ /^[_=]$/) { put(NR, "rule", $0); next }
  if ($0 ~ /T\{/) {
    put(NR, "fault", "a table cell of T{ T} is not read here: write each row on one line")
    next
  }
  n = split(unroff($0, NR), cells, tab)
  s = ""
  for (i = 1; i <= n; i++) {
    gsub(/^[ \t]+|[ \t]+$/, "", cells[i]); gsub(/[ \t]+/, " ", cells[i])
    s = s (i > 1 ? "|" : "") cells[i]
  }
  put(NR, "row", s)
  next
}
format == "roff" && inblock {
  if ((blockform == "EX" && $0 ~ /^\.EE/) || (blockform == "nf" && $0 ~ /^\.fi/)) {
    last_block_line = NR; put(NR, "layout", $0); block_ends(); next
  }
  if ($0 ~ /^[.']\\"/) { c = $0; sub(/^[.']\\" */, "", c); put(NR, "comment", c); next }
  if ($0 ~ /^[.']/) { put(NR, "layout", $0); next }
  block_line(detab(unroff($0, NR)), NR)
  next
}
format == "roff" {
  line = $0
  if (line ~ /^[.']\\"/) { sub(/^[.']\\" */, "", line); put(NR, "comment", line); next }
  if (line ~ /^\.(EX|nf)([ \t]|$)/) {
    paragraph_ends(); blockform = substr(line, 2, 2); block_starts(NR, blockform)
    put(NR, "layout", $0); next
  }
  if (line ~ /^\.TS/) { paragraph_ends(); intable = 1; tab = "\t"; put(NR, "layout", $0); next }
  if (line ~ /^\.(B|I|SM|SB) /) {
    sub(/^\.[A-Z]+ /, "", line)
    c = args(unroff(line, NR)); s = ""
    for (i = 1; i <= c; i++) s = s (i > 1 ? " " : "") arg[i]
    prose(NR, "prose", s)
    next
  }
  if (line ~ /^\.(BR|RB|IR|RI|BI|IB) /) {
    sub(/^\.[A-Z]+ /, "", line); c = args(unroff(line, NR)); s = ""
    for (i = 1; i <= c; i++) s = s arg[i]
    prose(NR, "prose", s)
    next
  }
  if (line ~ /^\.(SH|SS) /) {
    paragraph_ends()
    level = line ~ /^\.SH/ ? 1 : 2
    sub(/^\.[A-Z]+ /, "", line)
    c = args(unroff(line, NR)); s = ""
    for (i = 1; i <= c; i++) s = s (i > 1 ? " " : "") arg[i]
    put(NR, "heading", level " " s)
    next
  }
  # A list item's tag is text, its indent layout.
  if (line ~ /^\.IP/) {
    paragraph_ends()
    sub(/^\.IP */, "", line)
    s = ""
    if (args(line) > 0) s = unroff(arg[1], NR)
    prose(NR, "para", s)
    next
  }
  if (line ~ /^[.']/) { paragraph_ends(); put(NR, "layout", $0); next }
  prose(NR, "prose", unroff(line, NR))
  next
}

# A Debian control file: its Description, the synopsis and the long text.
format == "control" {
  if ($0 ~ /^#/) { s = $0; sub(/^# */, "", s); put(NR, "comment", s); next }
  if ($0 ~ /^Description:/) {
    indesc = 1; first = 1; s = $0
    sub(/^Description: */, "", s)
    prose(NR, "para", s)
    next
  }
  if (indesc && $0 ~ /^ \.$/) { paragraph_ends(); put(NR, "blank", ""); next }
  if (indesc && $0 ~ /^ /) { prose(NR, first ? "para" : "prose", $0); first = 0; next }
  indesc = 0
  put(NR, "layout", $0)
  next
}

END {
  paragraph_ends()
  if (inblock && format != "roff") { block_ends(); release_held(0) }
  if (intable) put(NR, "fault", "a table is not closed with .TE")
  if (inblock && format == "roff")
    put(NR, "fault", "a block is not closed with ." (blockform == "EX" ? "EE" : "fi"))
  if (fence != "") put(NR, "fault", "a block is not closed with " fence)
}
