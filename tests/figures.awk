# The reader of figures.sh: every number of a document, and the claim,
# example or table that reads it, as a list of checks (its lines are
# below) that figures.sh runs against the program.
#
#   awk -v format=roff|text|control -v dir=DIR -v listed=NOT-FIGURES \
#       -v name=NAME -v documents=DOCUMENTS -f figures.awk DOCUMENT
#
# A number is a word that starts with digits, after any signs: 250000,
# -9, 7.5, 250,000, 32-bit, 1.0.0.  A word that starts with a letter
# names something and holds none: x86-64, UTF-8, SHA256SUMS, C++17.  The
# words for counts, two to nineteen, dozen, twenty and the like, hundred,
# thousand, million and billion, are numbers too; "one" and "zero" are
# not, since the documents use them as "a" and as the direction of
# truncation.
#
# Every number must be read, in one of these ways, or the check fails:
#
# - Examples.  In markdown and plain text, an indented block; in a
#   manual page, the lines between .EX and .EE.  A line that starts with
#   a prompt ("$ ", "C:\...> ", "PS> ") is a command, the lines after it
#   that start with "> " (">> " in PowerShell) go on with it, and the
#   lines after those, up to a blank line or the next prompt, are what it
#   shows (figures.sh runs them).  A number in a block before its first
#   prompt, or after a blank line that no prompt follows, is in no
#   example and so is read by nothing.
# - Schedule tables: a table with the columns Amounts, Rate and Base (and
#   Excess over, the band's lower limit, where it has it), a row a band,
#   each written "up to HI", "LO to HI" or "LO and above".  The rows must
#   run from the one band "up to" a limit to the one top band "and
#   above", each starting just above the one before ends.  A number in
#   another column, or in a table of another kind, is read by nothing.
# - Claims, in these forms and no others, each starting a clause (at the
#   start of a sentence, or after a colon, a comma, an opening
#   parenthesis, "and" or "so"):
#     N gives M
#     N gives M, and so does P
#     N is read as M
#     N is read as M and gives K
#     N and P are both read as M         (and N, P and Q are all ...)
#     N lies in the band from LO to HI: R % of the E above L is P, and
#       the band's base of B brings it to M
#     Amounts run from LO to HI
#     Input that holds no number is read as M
#     ... always exits with status N
#   N is a code span (`...`) or a bold argument (.B) that holds no
#   command (no "bonus_calculator", no "|"), or a word that starts with a
#   digit or a sign; the figures after it are plain integers, M not
#   followed by %.  A sentence with "N lies" in it that is not a worked
#   example fails, and so does "N and P give M and Q": one "N gives M"
#   an amount.
# - The numbered steps of a manual page's list (.IP 1., .IP 2., ...),
#   which must count up from 1.
# - Not a figure: the text around it is listed, for this document, in
#   tests/not-figures.txt, with the reason.
#
# Lines of the list this writes, tab-separated, to DIR/list:
#   example LINE PROMPT BLOCK ID UNCHECKED    (ID.cmd the command, ID.want
#                                              the lines shown)
#   gives LINE INPUT OUTPUT
#   readas LINE INPUT AMOUNT
#   band LINE LOWER UPPER RATE BASE FIRST     (RATE in hundredths of a per
#                                              cent; UPPER - for the top
#                                              band; FIRST yes for the band
#                                              with no lower limit)
#   worked LINE AMOUNT FROM TO RATE EXCESS ABOVE PART BASE BONUS
#   range LINE LOW HIGH
#   nonumber LINE AMOUNT
#   status LINE STATUS
#   number LINE NUMBER READER                 (example, table, form or
#                                              listed)
#   unread LINE NUMBER KIND                   (rate, count or figure)
#   error LINE MESSAGE

BEGIN {
  split("two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen dozen twenty thirty forty fifty sixty seventy eighty ninety hundred thousand million billion", words, " ")
  for (i in words) numword[words[i]] = 1
  list = dir "/list"
  # The texts listed as no figure in this document: each must be found.
  # Every entry names a document that is checked, and a text with digits.
  split(documents, f, " ")
  for (i in f) checked[f[i]] = 1
  while ((getline entry < listed) > 0) {
    at++
    if (entry ~ /^(#|[ \t]*$)/) continue
    where = "tests/not-figures.txt:" at
    if (split(entry, f, /[ \t]*\|[ \t]*/) != 3 || f[1] == "" || f[2] == "" || f[3] == "")
      error(where, "an entry is DOCUMENT | TEXT | REASON, none of them empty")
    else if (documents != "" ? !(f[1] in checked) : (getline junk < f[1]) < 0)
      error(where, f[1] " is none of the documents checked: " (documents != "" ? documents : "no such file"))
    else if (f[2] !~ /[0-9]/)
      error(where, "\"" f[2] "\" holds no digit: only a text with digits can be listed")
    else if (f[1] == name) {
      nlisted++; ltext[nlisted] = f[2]; lfound[nlisted] = 0; lline[nlisted] = where
    }
  }
}

function out(s) { print s > list }
function error(line, message) { out("error\t" line "\t" message) }

# seen TEXT LINE READER [RATE]: each number in TEXT, read by READER, or
# by nothing where READER is ""; RATE is 1 where a % follows TEXT.
function seen(s, line, reader, rate,  m, i, p, v, next_word, kind) {
  # Words are made of letters, digits and the signs, points, commas and
  # per cents of a number; anything else parts them.  Underscores at
  # either end of a word are markdown's emphasis, no part of it.
  gsub(/[^A-Za-z0-9_+.,%-]/, " ", s)
  m = split(s, p, /[ \t]+/)
  for (i = 1; i <= m; i++) {
    v = ""; sub(/^_+/, "", p[i]); sub(/_+[,.]*$/, "", p[i])
    if (match(p[i], /^[-+]*\.?[0-9]+([,.][0-9]+)*/)) v = substr(p[i], 1, RLENGTH)
    else {
      v = tolower(p[i]); sub(/[-,.!?].*$/, "", v)
      if (!(v in numword)) continue
      v = p[i]; sub(/[,.!?]+$/, "", v)
    }
    if (reader != "") { out("number\t" line "\t" v "\t" reader); continue }
    next_word = (i < m) ? p[i + 1] : (rate ? "%" : "")
    if (v !~ /[0-9]/) kind = "count"
    else if (p[i] ~ /%$/ || next_word ~ /^%/) kind = "rate"
    else kind = "figure"
    out("unread\t" line "\t" v "\t" kind)
  }
}

# The listed texts of a line are no figures: their numbers are counted as
# such and taken out of the line.
function unlisted(s, line,  k, at, t) {
  for (k = 1; k <= nlisted; k++) {
    t = ltext[k]; gsub(/[0-9]/, "@", t)
    while (t != ltext[k] && (at = index(s, ltext[k])) > 0) {
      lfound[k]++
      seen(ltext[k], line, "listed")
      s = substr(s, 1, at - 1) t substr(s, at + length(ltext[k]))
    }
  }
  return s
}

# A line of a manual page as it reads: the escapes it holds made text,
# font and size changes taken out, any other special character made a
# blank.  An escape not known here fails, so that none hides a number.
function unroff(s, line,  t) {
  gsub(/\\-/, "-", s); gsub(/\\\(aq/, "\047", s); gsub(/\\\(dq/, "\"", s)
  gsub(/\\&/, "", s); gsub(/\\ /, " ", s); gsub(/\\c/, "", s)
  gsub(/\\f([BIRP]|\([A-Z][A-Z]|\[[^]]*\])/, "", s)
  gsub(/\\s[-+]?([0-9]|\([0-9][0-9]|\[[^]]*\])/, "", s)
  gsub(/\\(\(..|\[[^]]*\])/, " ", s)
  t = s; gsub(/\\e/, "", t)
  if (match(t, /\\.?/)) error(line, "cannot read the roff escape " substr(t, RSTART, RLENGTH) ": write it as \\- \\(aq \\(dq \\& \\e, a font or size change, or a special character")
  gsub(/\\e/, "\\", s)
  return s
}

# The words of a paragraph, for its claims.
function add(word, line, code) {
  n++; tok[n] = word; tline[n] = line; tcode[n] = code; tread[n] = 0
}
# A subject: a code span that holds no command, or a word that starts
# like a number.
function subject(i,  w) {
  if (i > n) return ""
  if (tcode[i]) return (tok[i] ~ /bonus_calculator|\|/) ? "" : tok[i]
  w = tok[i]; sub(/^\(/, "", w); sub(/[,.;:)]+$/, "", w)
  return (w ~ /^[-+]?[0-9]/) ? w : ""
}
# A subject that starts a clause.
function opens(i,  p) {
  if (subject(i) == "") return 0
  if (i == 1 || (!tcode[i] && tok[i] ~ /^\(/)) return 1
  p = tok[i - 1]
  if (tcode[i - 1]) return 0
  return p ~ /[.:;,(]$/ || p == "and" || p == "so"
}
# A plain integer, not a rate.
function number(i,  w) {
  if (i > n || tcode[i]) return ""
  w = tok[i]; sub(/[,.;:)]+$/, "", w)
  if (w !~ /^-?[0-9]+$/) return ""
  if (tok[i] !~ /[,.;:)]$/ && i < n && tok[i + 1] ~ /^%/) return ""
  return w
}
function word(i,  w) {
  if (i > n || tcode[i]) return ""
  w = tok[i]; sub(/[,.;:]+$/, "", w)
  return w
}
# The words from I up to K, not K itself, are read by a claim.
function read_by_claim(i, k) { for (; i < k; i++) tread[i] = 1 }

# A rate such as "7.5" in hundredths of a per cent, or "" where it is no
# rate.
function hundredths(r,  whole, frac) {
  if (r !~ /^[0-9]+(\.[0-9][0-9]?)?$/) return ""
  whole = r; frac = ""
  if (index(r, ".")) { whole = substr(r, 1, index(r, ".") - 1); frac = substr(r, index(r, ".") + 1) }
  return whole * 100 + substr(frac "00", 1, 2)
}

# The words from K on, in FORM ("#" an integer, "R" a rate), into got[];
# returns the index after them, or 0 where the words are others.
function form(k, spelled,  f, nf, v, m) {
  nf = split(spelled, f, " "); m = 0
  for (v = 1; v <= nf; v++) {
    if (f[v] == "#") { if ((got[++m] = number(k)) == "") return 0 }
    else if (f[v] == "R") { if ((got[++m] = hundredths(word(k))) == "") return 0 }
    else if (word(k) != f[v]) return 0
    k++
  }
  return k
}

# The claims of a paragraph, read left to right; each word belongs to
# one claim at most.  Then each number of its words that no claim read is
# read by nothing.
function claims(  i, j, k, m, count, subj, v, w) {
  for (i = 1; i <= n; i++) {
    if ((k = form(i, "Amounts run from # to #")) > 0) {
      out("range\t" tline[i] "\t" got[1] "\t" got[2]); read_by_claim(i, k); i = k - 1; continue
    }
    if ((k = form(i, "Input that holds no number is read as #")) > 0) {
      out("nonumber\t" tline[i] "\t" got[1]); read_by_claim(i, k); i = k - 1; continue
    }
    if ((k = form(i, "always exits with status #")) > 0) {
      out("status\t" tline[i] "\t" got[1]); read_by_claim(i, k); i = k - 1; continue
    }
    if (!opens(i)) continue
    count = 0; j = i
    while (1) {
      subj[++count] = j
      if (word(j + 1) == "and" && subject(j + 2) != "") { j += 2; continue }
      if (tok[j] ~ /,$/ && subject(j + 1) != "") { j++; continue }
      if (tok[j + 1] == "," && subject(j + 2) != "") { j += 2; continue }
      break
    }
    k = j + 1
    if (count == 1 && word(k) == "lies") {
      if ((k = form(k, "lies in the band from # to # R % of the # above # is # and the band\047s base of # brings it to #")) == 0) {
        error(tline[i], "cannot read the worked example of " subject(i) " (the form is at the head of tests/figures.awk)")
        continue
      }
      v = "worked\t" tline[i] "\t" subject(i)
      for (m = 1; m <= 8; m++) v = v "\t" got[m]
      out(v); read_by_claim(i, k); i = k - 1; continue
    }
    if ((word(k) == "gives" || word(k) == "give") && (v = number(k + 1)) != "") {
      if (word(k + 2) == "and" && number(k + 3) != "" && word(k + 4) !~ /^(gives?|is|are|lies|and)$/) {
        error(tline[i], "cannot read \"" word(k) " " v " and " number(k + 3) "\": write one \"N gives M\" for each amount")
        i = k + 3; continue
      }
      for (m = 1; m <= count; m++) out("gives\t" tline[subj[m]] "\t" subject(subj[m]) "\t" v)
      k += 2
      if (form(k, "and so does") && subject(k + 3) != "") {
        out("gives\t" tline[k + 3] "\t" subject(k + 3) "\t" v); k += 4
      }
      read_by_claim(i, k); i = k - 1; continue
    }
    if (word(k) == "is" || word(k) == "are") {
      k++
      if (word(k) == "both" || word(k) == "all") k++
      if (word(k) == "read" && word(k + 1) == "as" && (v = number(k + 2)) != "") {
        for (m = 1; m <= count; m++) out("readas\t" tline[subj[m]] "\t" subject(subj[m]) "\t" v)
        k += 3
        if (word(k) == "and" && (word(k + 1) == "gives" || word(k + 1) == "give") && (w = number(k + 2)) != "") {
          for (m = 1; m <= count; m++) out("gives\t" tline[subj[m]] "\t" subject(subj[m]) "\t" w)
          k += 3
        }
        read_by_claim(i, k); i = k - 1; continue
      }
    }
  }
  for (i = 1; i <= n; i++) seen(tok[i], tline[i], tread[i] ? "form" : "", i < n && tok[i + 1] ~ /^%/)
  n = 0
}

function prose(s, line,  c) {
  if (format == "roff") s = unroff(s, line)
  while (s != "") {
    if (format != "roff" && substr(s, 1, 1) == "`" && (c = index(substr(s, 2), "`")) > 0) {
      add(substr(s, 2, c - 1), line, 1); s = substr(s, c + 2); continue
    }
    if (match(s, /^[ \t]+/)) { s = substr(s, RLENGTH + 1); continue }
    if (!match(s, /^[^ \t`]+/)) RLENGTH = 1
    c = substr(s, 1, RLENGTH); gsub(/\*\*/, "", c)
    add(c, line, 0); s = substr(s, RLENGTH + 1)
  }
}
# A heading: a paragraph of its own.
function heading(s, line) { claims(); prose(s, line); claims() }

# One command of an example and what it shows.
function start(kind, text, line) {
  finish()
  id++; cmd = text; want = ""; nwant = 0; ekind = kind; eline = line; inex = 1
  eunchecked = unchecked
}
function finish() {
  if (!inex) return
  printf "%s", cmd > (dir "/" id ".cmd"); close(dir "/" id ".cmd")
  printf "%s", want > (dir "/" id ".want"); close(dir "/" id ".want")
  out("example\t" eline "\t" ekind "\t" block "\t" id "\t" eunchecked)
  inex = 0
}
# A line of an example block, indentation taken off.
function exline(s, line,  c) {
  if (s ~ /^\$ /) start("sh", substr(s, 3), line)
  else if (s ~ /^PS> /) start("ps", substr(s, 5), line)
  else if (s ~ /^[A-Za-z]:\\[^>]*> /) { c = s; sub(/^[^>]*> /, "", c); start("cmd", c, line) }
  else if (!inex) { seen(s, line, ""); return }
  else if (ekind == "ps" && s ~ /^>> / && nwant == 0) cmd = cmd " " substr(s, 4)
  else if (s ~ /^> / && nwant == 0) cmd = cmd "\n" substr(s, 3)
  else if (s == "") { finish(); return }
  else want = want (nwant++ ? "\n" : "") s
  seen(s, line, "example")
}

function cells(s, sep,  m, i, f) {
  if (sep == "|") { sub(/^[ \t]*\|/, "", s); sub(/\|[ \t]*$/, "", s) }
  m = split(s, f, "|")
  for (i = 1; i <= m; i++) { cell[i] = f[i]; gsub(/^[ \t]+|[ \t]+$/, "", cell[i]) }
  return m
}
# A table's header: whether it is a schedule table, and its columns.
function header(m, line,  i) {
  split("", col)
  for (i = 1; i <= m; i++) { col[cell[i]] = i; seen(cell[i], line, "") }
  intable = ("Amounts" in col) && ("Rate" in col) && ("Base" in col)
  tprev = ""
}
# A row of a table: of a schedule table, a band; of another, numbers
# that nothing reads.
function row(m, line,  i, c) {
  for (i = 1; i <= m; i++) {
    c = ""
    if (intable) for (c in col) if (col[c] == i) break
    seen(cell[i], line, (intable && c ~ /^(Amounts|Excess over|Rate|Base)$/) ? "table" : "")
  }
  if (intable) band(line)
}
# A band: the rows run from the band with no lower limit ("up to N") to
# the top band ("N and above"), each starting just above the one before
# it ends; tprev is where the band before ends, "-" after the top band.
function band(line,  a, lower, upper, f, r, base, first) {
  a = cell[col["Amounts"]]; lower = ""; upper = ""; first = "no"
  if (a ~ /^up to [0-9]+$/) { lower = 0; upper = substr(a, 7); first = "yes" }
  else if (a ~ /^[0-9]+ to [0-9]+$/) { split(a, f, " "); lower = f[1] - 1; upper = f[3] }
  else if (a ~ /^[0-9]+ and above$/) { split(a, f, " "); lower = f[1] - 1 }
  else { error(line, "cannot read the amounts \"" a "\""); return }
  if (tprev == "-") error(line, "a band after the top band")
  else if (first == "yes" && tprev != "") error(line, "only the first band can be \"up to\"")
  else if (first == "no" && tprev == "") error(line, "the first band is not \"up to\" a limit")
  else if (first == "no" && lower != tprev + 0) {
    error(line, "the band starts at " lower + 1 ", but the band before ends at " tprev ": " (lower < tprev + 0 ? "they overlap" : "amounts between them are in no band"))
  }
  tprev = (upper == "") ? "-" : upper
  if ("Excess over" in col && cell[col["Excess over"]] != lower "") {
    error(line, "the excess is over " cell[col["Excess over"]] ", but the band starts above " lower)
    return
  }
  r = cell[col["Rate"]]; sub(/ *%$/, "", r)
  base = cell[col["Base"]]
  if (hundredths(r) == "" || base !~ /^[0-9]+$/) {
    error(line, "cannot read the rate \"" cell[col["Rate"]] "\" or the base \"" base "\"")
    return
  }
  if (upper == "") upper = "-"
  out("band\t" line "\t" lower "\t" upper "\t" hundredths(r) "\t" base "\t" first)
}
# The end of a table.
function table_end(line) {
  if (intable && tprev != "" && tprev != "-") error(line, "the table ends without a top band, \"N and above\"")
  intable = 0; tprev = ""
}

{
  line = $0; sub(/\r$/, "", line)
}
# Comments: a platform an example cannot hold on.
match(line, /unchecked on [a-z]+: /) && (line ~ /^\.\\"/ || line ~ /<!--/) {
  w = substr(line, RSTART + 13); p = w; sub(/:.*/, "", p)
  sub(/^[a-z]+: /, "", w); sub(/ *-->.*$/, "", w)
  unchecked = p ":" w
  next
}
{ line = unlisted(line, NR) }

format == "control" {
  # The Description: its first line a paragraph of its own, then the
  # lines that go on with it, " ." between paragraphs.
  if (line ~ /^Description:/) { sub(/^Description: */, "", line); indesc = 1; heading(line, NR); next }
  if (indesc && line ~ /^[ \t]/) {
    if (line ~ /^ \.$/) claims(); else prose(substr(line, 2), NR)
    next
  }
  if (indesc) claims()
  indesc = 0
  next
}

format == "roff" {
  if (line ~ /^\.\\"/ || line ~ /^\x27\\"/) next
  if (line ~ /^\.EX/) { claims(); block++; inexample = 1; next }
  if (line ~ /^\.EE/) { finish(); inexample = 0; unchecked = ""; next }
  if (inexample) { exline(unroff(line, NR), NR); next }
  if (line ~ /^\.TS/) { claims(); ints = 1; tsformat = 1; theader = 1; next }
  if (line ~ /^\.TE/) { ints = 0; table_end(NR); next }
  if (ints) {
    if (tsformat) { if (line ~ /\.$/) tsformat = 0; next }
    if (line == "_") next
    m = cells(unroff(line, NR), "")
    if (theader) { header(m, NR); theader = 0 } else row(m, NR)
    next
  }
  if (line ~ /^\.(B|I|SM|SB|BR|RB|BI|IB|IR|RI)( |$)/) {
    m = line; sub(/^\.[A-Z]+ */, "", m); m = unroff(m, NR)
    if (m ~ /^"/) { sub(/^"/, "", m); r = m; sub(/".*/, "", m); sub(/^[^"]*"/, "", r); gsub(/[" ]/, "", r) }
    else if (line ~ /^\.(B|I|SM|SB) /) r = ""
    else { r = m; sub(/ .*/, "", m); sub(/^[^ ]* */, "", r); gsub(/[" ]/, "", r) }
    # Punctuation after a bold word is no part of it.
    if (r ~ /^[,.;:)]+$/) { add(m, NR, 1); add(r, NR, 0) } else add(m r, NR, 1)
    next
  }
  if (line ~ /^\.(SH|SS|TH) /) { m = line; sub(/^\.[A-Z]+ /, "", m); heading(m, NR); next }
  if (line ~ /^\.IP /) {
    # A step of a numbered list: its number counts the steps.
    claims(); m = line; sub(/^\.IP /, "", m); sub(/ .*/, "", m)
    if (m ~ /^[0-9]+\.$/) {
      steps++
      if (m + 0 == steps) seen(m, NR, "form")
      else error(NR, "the step is numbered " m ", but it is step " steps " of its list")
    } else seen(m, NR, "")
    next
  }
  if (line ~ /^\./) {
    # Any other request ends a paragraph.  A number among its arguments
    # is read by nothing, but for those of layout, which are distances.
    claims(); steps = 0
    if (line !~ /^\.(PP|LP|P|RS|RE|TP|HP|sp|in|ti|PD|ne|br|fi|nf|ad|na)( |$)/) seen(unroff(line, NR), NR, "")
    next
  }
  prose(line, NR)
  next
}
{
  # Markdown and plain text: an indented block is code.
  if (line ~ /^    / || (incode && line == "")) {
    if (!incode) { claims(); block++; incode = 1; indent = 0 }
    s = line
    if (indent == 0 && match(s, /^ +/) && s ~ /^ +(\$|PS>|[A-Za-z]:\\[^>]*>) /) indent = RLENGTH
    if (indent > 0 && substr(s, 1, indent) ~ /^ *$/) s = substr(s, indent + 1)
    else if (s != "") { seen(s, NR, ""); s = "" }
    exline(s, NR)
    next
  }
  if (incode) { finish(); incode = 0; unchecked = "" }
  if (line ~ /^ *\|/) {
    m = cells(line, "|")
    if (cell[1] ~ /^-+$/) next
    if (!inrows) { claims(); header(m, NR); inrows = 1 } else row(m, NR)
    next
  }
  if (inrows) table_end(NR - 1)
  inrows = 0
  if (line ~ /^ *$/) { claims(); next }
  if (line ~ /^#/) { heading(line, NR); next }
  prose(line, NR)
}
END {
  finish(); claims(); if (inrows) table_end(NR)
  for (k = 1; k <= nlisted; k++)
    if (!lfound[k]) error(lline[k], "lists \"" ltext[k] "\" as no figure, but " name " no longer holds it")
}
