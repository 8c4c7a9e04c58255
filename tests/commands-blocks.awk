# The commands a document shows in its blocks, one a line, as
# "LINE<TAB>COMMAND", LINE being where the command starts.  Left out are
# the blocks that show a prompt ("$ ", "PS> ", "C:\...> ") and what the
# program prints, which are run for what they print, and the list of
# files under a line "This folder holds:", which install.sh checks.
#
#   awk -v format=man|markdown|text [-v section=HEADING]
#       -f commands-blocks.awk DOCUMENT
#
# A block is, in markdown, a fenced block or a run of lines indented by
# four blanks or more after a blank line, in plain text the latter, and
# in a manual page what stands between .EX and .EE.  In a block, a line
# indented deeper than the block's first one goes on the command before
# it, and so does the line after one that ends in a backslash.  With
# section, only the markdown section of that heading is read; where the
# document has no such heading, the status is 3.

function flush() {
  if (command != "")
    printf "%d\t%s\n", start, command
  command = ""
}
# A line of a block: the first of a block says whether it is an example
# (a prompt) or a list of files, which are left out whole.
function block_line(text, indent) {
  if (!in_block) {
    in_block = 1
    base = indent
    skip = text ~ /^(\$|PS>|[A-Za-z]:\\[^>]*>) / || listing
  }
  if (skip)
    return
  if (command != "" && (indent > base || joined)) {
    command = command " " text
  } else {
    flush()
    command = text
    start = NR
  }
  joined = sub(/[ \t]*\\$/, "", command)
}
function end_block() {
  flush()
  in_block = 0
  joined = 0
}
function indent_of(line) {
  match(line, /^[ \t]*/)
  return RLENGTH
}

BEGIN { reading = section == "" }

format == "markdown" && /^#+ / && !fenced {
  if (section != "") {
    level = index($0, " ") - 1
    title = substr($0, level + 2)
    if (title == section) {
      reading = 1
      found = 1
      section_level = level
    } else if (reading && level <= section_level) {
      reading = 0
    }
  }
}
!reading { next }

format == "man" {
  if ($0 ~ /^\.EX/) { example = 1; listing = 0; next }
  if ($0 ~ /^\.EE/) { example = 0; end_block(); next }
  if (!example || $0 ~ /^\.\\"/) next
  line = $0
  gsub(/\\-/, "-", line)
  gsub(/\\\(aq/, "'", line)
  gsub(/\\e/, "\\", line)
  block_line(line, indent_of(line))
  next
}

format == "markdown" && /^[ \t]*```/ {
  if (fenced) { fenced = 0; end_block() } else { fenced = 1; listing = 0 }
  next
}
fenced {
  line = $0
  sub(/^[ \t]*/, "", line)
  block_line(line, indent_of($0))
  next
}

/^[ \t]*$/ {
  # A blank line ends a command, not the block; the block goes on while
  # its lines are indented.
  flush()
  blank = 1
  next
}
{
  indent = indent_of($0)
  if (indent >= 4 && (blank || in_block)) {
    line = $0
    sub(/^[ \t]*/, "", line)
    block_line(line, indent)
  } else {
    if (in_block) end_block()
    listing = $0 ~ /^This folder holds:$/
  }
  blank = 0
}
END {
  flush()
  if (section != "" && !found) exit 3
}
