# The check of figures.sh, which states the rule it holds documents to.
# It reads what each line of one document is, as document-reader.awk
# says, and writes, tab-separated, to DIR/list:
#
#   example LINE PROMPT BLOCK ID LEFT-OUT   (DIR/ID.cmd the command,
#                                            DIR/ID.want what it shows;
#                                            LEFT-OUT the reason of an
#                                            "unchecked on windows" comment)
#   gives LINE AMOUNT BONUS                 (a row of a worked table)
#   seen LINE NUMBER WHERE                  (example, table or listed)
#   fail LINE MESSAGE
#
#   awk -v name=NAME -v dir=DIR -v listed=NOT-FIGURES -v documents=DOCUMENTS \
#       -v schedule=ROWS [-v commands_checked=1] -f figures.awk LINES
#
# LINES is what document-reader.awk writes of the document NAME.  A line
# of a block that is no example, a command, is commands.sh's to check:
# with commands_checked, commands.sh checks NAME's commands, and
# otherwise such a line fails, for no check takes it.
# ROWS is the oracle's schedule, "LOWER UPPER RATE BASE" a band (see
# exact-bonus.cpp), from which the tables are rendered.  DOCUMENTS,
# blank-separated, are all those checked, one of which each entry of
# NOT-FIGURES must name.

BEGIN {
  FS = "\t"
  split("zero one two three four five six seven eight nine ten eleven twelve" \
        " thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty" \
        " thirty forty fifty sixty seventy eighty ninety hundred thousand million" \
        " billion dozen first second third fourth fifth sixth seventh eighth ninth" \
        " tenth eleventh twelfth twentieth hundredth thousandth half halves quarter" \
        " quarters thirds fourths fifths tenths hundredths thousandths twice" \
        " hundreds thousands millions billions dozens", w, " ")
  for (i in w) numword[w[i]] = 1
  for (i = 0; i < 10; i++) fullwidth[i] = "\357\274" sprintf("%c", 144 + i)
  out = dir "/list"
  while ((getline row < schedule) > 0) {
    sub(/\r$/, "", row)
    bands++
    split(row, f, " ")
    lower[bands] = f[1]; upper[bands] = f[2]; rate[bands] = f[3]; base[bands] = f[4]
  }
  if (!bands) emit("fail\t0\tno schedule from the oracle")
  # The sentences listed for this document, each to be found in it.
  while ((getline entry < listed) > 0) {
    at++
    if (entry ~ /^(#|[ \t]*$)/) continue
    where = listed ":" at
    n = split(entry, f, / *\| */)
    if (n != 3 || f[1] == "" || f[2] == "" || f[3] == "") {
      emit("fail\t" where "\tan entry is DOCUMENT | SENTENCE | REASON, none of them empty")
      continue
    }
    if (documents != "" && index(" " documents " ", " " f[1] " ") == 0) {
      emit("fail\t" where "\t" f[1] " is none of the documents checked: " documents)
      continue
    }
    if (f[1] != name) continue
    if (!numbers(f[2]))
      emit("fail\t" where "\tthe sentence holds no number, so nothing needs listing")
    nlisted++; lsentence[nlisted] = f[2]; lwhere[nlisted] = where
  }
  block = 0
}

function emit(s) { print s > out }
function fail(line, message) { emit("fail\t" line "\t" message) }

# The numbers in S, into num[1..]; their count.  A number is a word that
# starts with a digit, after any signs or a point, a multiplier (x5), or
# a number word, an ordinal or a fraction, alone or as part of a
# hyphenated word.  Any character that is no part of a number parts
# words; the minus sign, the fractions, the superscript and the
# fullwidth digits of Unicode are read as a reader sees them, its dashes
# and spaces as a blank.
function numbers(s,  m, p, i, t, k, parts, c) {
  gsub(/\342\210\222/, "-", s)
  gsub(/\302\275/, "1/2", s); gsub(/\302\274/, "1/4", s); gsub(/\302\276/, "3/4", s)
  gsub(/\342\205[\220-\237]|\342\206\211/, "1/n", s)
  if (s ~ /\357\274[\220-\231]/) for (i = 0; i < 10; i++) gsub(fullwidth[i], i, s)
  gsub(/\302\271/, "1", s); gsub(/\302\262/, "2", s); gsub(/\302\263/, "3", s)
  gsub(/\342\201[\260\264-\271]/, "0", s)
  gsub(/[^A-Za-z0-9_+.,%\/-]/, " ", s)
  m = split(s, p, " ")
  c = 0
  for (i = 1; i <= m; i++) {
    t = p[i]
    sub(/^[_(]+/, "", t); sub(/[_.,;:)]+$/, "", t)
    if (t ~ /^[-+]*\.?[0-9]/ || t ~ /^[xX][0-9]+$/) { num[++c] = t; continue }
    k = split(tolower(t), parts, "-")
    for (; k > 0; k--) if (parts[k] in numword) { num[++c] = t; break }
  }
  return c
}

# Prose: the words of the paragraph so far, each with its line.
function text(s, line,  m, p, i) {
  m = split(s, p, /[ \t]+/)
  for (i = 1; i <= m; i++) if (p[i] != "") { words++; word[words] = p[i]; wline[words] = line }
}

# The paragraph ends.  A number in one of its sentences must be listed
# with that sentence.
function paragraph(  i, start, sentence, end) {
  start = 1
  for (i = 1; i <= words; i++) {
    end = word[i]; gsub(/[)"'*`_]+$/, "", end)
    if (i == words || end ~ /[.?!]$/) {
      sentence_ends(start, i)
      start = i + 1
    }
  }
  words = 0
}
function sentence_ends(from, to,  i, s, k, c, j) {
  s = word[from]
  for (i = from + 1; i <= to; i++) s = s " " word[i]
  for (k = 1; k <= nlisted; k++) if (lsentence[k] == s) break
  for (i = from; i <= to; i++) {
    c = numbers(word[i])
    for (j = 1; j <= c; j++) {
      if (k <= nlisted) { emit("seen\t" wline[i] "\t" num[j] "\tlisted"); lfound[k] = 1 }
      else fail(wline[i], num[j] " stands in no example or table: show it in one, or, if it" \
                " is no figure of the program, list its sentence in " listed " with why")
    }
  }
}

# An example begins: its command after its prompt.
function example_starts(prompt, s, line) {
  example_ends()
  id++; cmd_prompt = prompt; cmd_line = line
  command = s
  printf "" > (dir "/" id ".want")
  cmd = id
  if (pending_left != "") { left = pending_left; pending_left = "" }
  if (left != "" && prompt != "sh")
    fail(line, "only an example with a $ prompt can be left out on windows;" \
               " this one runs only there")
  example_numbers(s, line)
}
function example_numbers(s, line,  c, j) {
  c = numbers(s)
  for (j = 1; j <= c; j++) emit("seen\t" line "\t" num[j] "\texample")
}
function listed_line(s,  k) {
  for (k = 1; k <= nlisted; k++) if (lsentence[k] == s) { lfound[k] = 1; return 1 }
  return 0
}
function example_ends() {
  if (cmd != "") {
    printf "%s\n", command > (dir "/" cmd ".cmd")
    close(dir "/" cmd ".cmd"); close(dir "/" cmd ".want")
    emit("example\t" cmd_line "\t" cmd_prompt "\t" block "\t" cmd "\t" left)
  }
  cmd = ""
}

# An "unchecked on PLATFORM: WHY" comment before an example.
function comment(s, line) {
  if (s !~ /unchecked on/) return
  if (s !~ /unchecked on windows: [^ ]/)
    fail(line, "an example can be left out only on windows, with the reason:" \
               " \"unchecked on windows: WHY\"; every other runs where the test runs")
  else {
    pending_left = s
    sub(/.*unchecked on windows: */, "", pending_left); sub(/ *-->.*$/, "", pending_left)
  }
}

# Tables.  A row's cells, trimmed, into cell[row, 1..]; the header row
# names the columns.
function table_row(cells, line,  m, p, i) {
  m = split(cells, p, tab)
  rows++; rline[rows] = line; ncells[rows] = m
  for (i = 1; i <= m; i++) {
    gsub(/^[ \t]+|[ \t]+$/, "", p[i]); gsub(/[ \t]+/, " ", p[i])
    cell[rows, i] = p[i]
  }
}
function percent(r) {
  return (r % 100 == 0) ? r / 100 : (r % 10 == 0) ? sprintf("%d.%d", r / 100, (r % 100) / 10) \
         : sprintf("%d.%02d", r / 100, r % 100)
}
# The band of AMOUNT.
function band_of(a,  b) {
  for (b = 1; b < bands; b++) if (a <= upper[b]) return b
  return bands
}
function amounts(b) {
  if (lower[b] == "-") return "up to " upper[b]
  if (upper[b] == "-") return (lower[b] + 1) " and above"
  return (lower[b] + 1) " to " upper[b]
}
# EXCESS times RATE, exactly, in decimals.
function part(excess, r,  t, sign, whole, frac) {
  t = excess * r; sign = ""
  if (t < 0) { sign = "-"; t = -t }
  whole = (t - t % 10000) / 10000; frac = sprintf("%04d", t % 10000)
  sub(/0+$/, "", frac)
  return sign whole (frac != "" ? "." frac : "")
}
# The bonus: the base plus the part, truncated toward zero.
function bonus(b, excess,  t, sign) {
  t = base[b] * 10000 + excess * rate[b]; sign = 1
  if (t < 0) { sign = -1; t = -t }
  return sign * (t - t % 10000) / 10000
}
function render(kind, column, b, a,  excess) {
  excess = (lower[b] == "-") ? a : a - lower[b]
  if (column == "Amounts" || column == "Band") return amounts(b)
  if (column == "Excess over") return lower[b] == "-" ? 0 : lower[b]
  if (column == "Rate") return percent(rate[b]) " %"
  if (column == "Base") return base[b]
  if (column == "Amount") return a
  if (column == "Excess") return excess
  if (column == "Part") return part(excess, rate[b])
  if (column == "Bonus") return bonus(b, excess)
  return ""
}
function row_text(r,  i, s) {
  s = cell[r, 1]
  for (i = 2; i <= ncells[r]; i++) s = s " | " cell[r, i]
  return s
}
function table_ends(  kind, known, i, r, b, a, want, c, j, n) {
  if (!rows) return
  if (cell[1, 1] == "Amounts") { kind = "schedule"; known = "|Amounts|Excess over|Rate|Base|" }
  else if (cell[1, 1] == "Amount") {
    kind = "worked"; known = "|Amount|Band|Excess|Rate|Part|Base|Bonus|"
  } else {
    for (r = 1; r <= rows; r++) for (i = 1; i <= ncells[r]; i++) if (numbers(cell[r, i])) {
      fail(rline[r], "a table of figures is the schedule (its first column Amounts) or a" \
                     " worked table (Amount), both rendered from the schedule; this one is neither")
      r = rows; break
    }
    rows = 0; return
  }
  for (i = 1; i <= ncells[1]; i++) if (index(known, "|" cell[1, i] "|") == 0) {
    fail(rline[1], "the " kind " table has no column " cell[1, i] ": its columns are " known)
    rows = 0; return
  }
  n = (kind == "schedule") ? bands : rows - 1
  for (r = 2; r <= rows || r <= n + 1; r++) {
    if (r > rows) {
      fail(rline[rows], "the schedule table ends before the band " amounts(r - 1) \
                        ": add its row, " schedule_row(r - 1))
      continue
    }
    if (kind == "schedule" && r > n + 1) {
      fail(rline[r], "the schedule has no band after " amounts(bands) ": take out the row " \
                     row_text(r))
      continue
    }
    if (kind == "schedule") { b = r - 1; a = 0 }
    else {
      a = cell[r, 1]
      if (a !~ /^-?[0-9]+$/ || a + 0 < -2147483648 || a + 0 > 2147483647) {
        fail(rline[r], "the amount " a " of a worked table is not a whole number from" \
                       " -2147483648 to 2147483647")
        continue
      }
      a = a + 0; b = band_of(a)
    }
    want = render(kind, cell[1, 1], b, a)
    for (i = 2; i <= ncells[1]; i++) want = want " | " render(kind, cell[1, i], b, a)
    if (row_text(r) != want)
      fail(rline[r], "the row reads \"" row_text(r) "\"; the schedule gives \"" want "\"")
    else {
      for (i = 1; i <= ncells[r]; i++) {
        c = numbers(cell[r, i])
        for (j = 1; j <= c; j++) emit("seen\t" rline[r] "\t" num[j] "\ttable")
      }
      if (kind == "worked") emit("gives\t" rline[r] "\t" a "\t" render(kind, "Bonus", b, a))
    }
  }
  rows = 0
}
function schedule_row(b,  i, s) {
  s = render("schedule", cell[1, 1], b, 0)
  for (i = 2; i <= ncells[1]; i++) s = s " | " render("schedule", cell[1, i], b, 0)
  return s
}

# The document's lines, as document-reader.awk says what each is.
{
  line = $1; kind = $2; t = $0; sub(/^[^\t]*\t[^\t]*\t?/, "", t)
  if (kind != "row" && kind != "rule" && rows) table_ends()
}
kind == "format" { format = t; next }
kind == "fault" { fail(line, t); next }
kind == "prose" { text(t, line); next }
kind == "para" { paragraph(); text(t, line); next }
kind == "heading" { paragraph(); sub(/^[0-9]+ /, "", t); text(t, line); paragraph(); next }
kind == "stray" {
  paragraph()
  fail(line, "shows a prompt, but is read as prose, not as a line of a block, so it is no" \
             " example: a block is indented by four blanks or a tab after a blank line, or" \
             " fenced by ``` or ~~~ (in a manual page, .EX to .EE or .nf to .fi)")
  next
}
kind == "comment" { comment(t, line); next }
# A code span's numbers are read in its paragraph.
kind == "code" { next }
kind == "row" { paragraph(); tab = "|"; table_row(t, line); next }
kind == "rule" { next }
kind == "blank" || kind == "layout" { if (!inblock) paragraph(); next }
kind == "block" { paragraph(); inblock = 1; block++; cmd = ""; left = ""; next }
kind == "end" { example_ends(); inblock = 0; next }
kind == "prompt" {
  example_starts(substr(t, 1, index(t, " ") - 1), substr(t, index(t, " ") + 1), line)
  next
}
kind == "more" && cmd != "" {
  # PowerShell goes on with a line that ends in a pipe.
  command = command (cmd_prompt == "ps" ? " " : "\n") t
  example_numbers(t, line)
  next
}
kind == "output" { printf "%s\n", t >> (dir "/" cmd ".want"); example_numbers(t, line); next }
# What an archive's README lists is checked against the install
# (install.files), and an archive's README is plain text.
kind == "listing" && format != "text" {
  fail(line, "a list of files after \"This folder holds:\", which only an archive's README" \
             " gives, and only there is it checked against the install")
  next
}
kind == "command" || kind == "more" || kind == "joined" || kind == "listing" {
  if (kind != "listing" && !commands_checked)
    fail(line, "a line of a block that no check takes: it is no example, with no prompt" \
               " before it in its block, and commands.sh checks no command of " name)
  c = numbers(t)
  for (j = 1; j <= c; j++) {
    if (listed_line(t)) emit("seen\t" line "\t" num[j] "\tlisted")
    else fail(line, num[j] " stands in a block but in no example (a prompt, a command," \
              " what it shows): show it in one, or, if it is no figure of the program," \
              " list the line in " listed " with why")
  }
  next
}
# Each kind the reader writes has its rule above, so no document reaches
# this one: it keeps the two files in step, failing every document at
# once where the reader gains a kind, whose lines would else go unread.
{ fail(line, "the reader of the documents gave a line of a kind unknown here: " kind) }

END {
  paragraph(); example_ends(); table_ends()
  if (pending_left != "") fail(line, "an \"unchecked on windows\" comment with no $ example after it")
  for (k = 1; k <= nlisted; k++)
    if (!lfound[k])
      fail(lwhere[k], "lists \"" lsentence[k] "\" as no figure, but " name " has no such" \
                      " sentence (or line of a block): list it as it stands now, joined onto" \
                      " one line, once its numbers are right")
  close(out)
}
