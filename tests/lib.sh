# shellcheck shell=sh
# The shell functions the scripts of tests/, cmake/, bench/ and
# debian/tests/ share, each written once here.  A script sources this
# file and calls what it needs; sourcing it runs nothing.
#
# A script says how it is called in its head comment, in lines
# "#   NAME ARGUMENT...".  A failure is one line "FILE:LINE: what is
# wrong", or "FILE: what is wrong" where no line tells, on standard
# output, then what to do where that is not plain.

# usage [WHAT]: the script was called wrongly.  Prints one line on
# standard error, naming WHAT is wrong where given, with the forms of
# the call from the script's head comment, and exits 2.
usage() {
  forms=$(awk -v name="${0##*/}" '
    !/^#/ && NR > 1 { exit }
    /^#   [^ ]/ {
      word = $2
      sub(/.*\//, "", word)
      if (word == name) {
        forms = forms sep form($0)
        sep = " | "
        going = 1
        next
      }
    }
    going && /^#    +[^ ]/ { forms = forms " " form($0); next }
    { going = 0 }
    END { print forms }
    function form(line) { sub(/^# +/, "", line); return line }
  ' "$0" 2> /dev/null)
  [ -n "$forms" ] || forms="see the head of $0"
  if [ $# -gt 0 ]; then
    echo "${0##*/}: $*; usage: $forms" >&2
  else
    echo "usage: $forms" >&2
  fi
  exit 2
}

# line_of FILE PATTERN: where a failure stands, FILE:LINE of the first
# line of FILE that matches the basic regular expression PATTERN, or FILE
# alone where none does.
line_of() {
  line_at=$(grep -n -m 1 -e "$2" "$1" | cut -d: -f1)
  echo "$1${line_at:+:$line_at}"
}

# case_line WORD: FILE:LINE of the running script's case label "WORD)",
# the rule a failure of that case is held to.
case_line() {
  line_of "$0" "^[[:space:]]*$1)\$"
}

# operands WORD...: no WORD is an option, for the words after a script's
# options.
operands() {
  for word in "$@"; do
    case $word in
    -*) usage "$word: no such option" ;;
    esac
  done
}

# files FILE...: each FILE is there to be read.
files() {
  for file in "$@"; do
    if [ ! -f "$file" ] || [ ! -r "$file" ]; then
      usage "$file: no such file"
    fi
  done
}

# directories DIR...: each DIR is there.
directories() {
  for dir in "$@"; do
    [ -d "$dir" ] || usage "$dir: no such directory"
  done
}

# runnable COMMAND: the first word of a command is a program that runs,
# on PATH or by its path.
runnable() {
  command -v "$1" > /dev/null 2>&1 || usage "$1: no such program"
}

# temporary_dir: $tmp, a directory of the script's own, removed when the
# script ends.  TMPDIR says where: the suite keeps it in the build tree.
temporary_dir() {
  tmp=$(mktemp -d) || exit 1
  trap 'rm -rf "$tmp"' EXIT
}

# c_locale: the tools a script reads run in the C locale, whatever the
# caller's, so that they write what it expects, untranslated, and sort
# byte by byte.
c_locale() {
  LC_ALL=C
  export LC_ALL
}

# needs TOOL PACKAGE: go on where TOOL is on PATH.  Otherwise name the
# Debian package that brings TOOL and exit 77, which CTest shows as
# skipped (the test's SKIP_RETURN_CODE).  With CI=true in the
# environment, exit 1: CI installs every tool, so a tool missing there is
# a missing install step.
needs() {
  command -v "$1" > /dev/null 2>&1 && return 0
  echo "needs $1, from the Debian package $2: apt-get install $2"
  if [ "${CI-}" = true ]; then
    echo "CI=true: the test fails rather than being skipped"
    exit 1
  fi
  exit 77
}

# write_command FILE WORD...: write FILE, a script that runs WORD... with
# its own arguments after them, each word kept whole, blanks and quotes
# in it too.  For a command of several words, such as the program behind
# its emulator, run from where the words cannot be kept apart.
write_command() {
  command_file=$1
  shift
  quote_words "$@"
  # shellcheck disable=SC2016 # the script's own "$@"
  printf '#!/bin/sh\nexec %s "$@"\n' "$quoted_words" > "$command_file" && chmod +x "$command_file"
}

# quote_words WORD...: $quoted_words, the WORDs as the shell reads them
# back, each whole in single quotes, for eval "set -- $quoted_words" or a
# script that one writes.  It runs no command: a script that quotes its
# arguments on every run pays nothing for it.
quote_words() {
  quoted_words=
  for quote_word in "$@"; do
    quote_done=
    while :; do
      case $quote_word in
      *\'*)
        quote_done=$quote_done${quote_word%%\'*}\'\\\'\'
        quote_word=${quote_word#*\'}
        ;;
      *) break ;;
      esac
    done
    quoted_words="$quoted_words '$quote_done$quote_word'"
  done
  quoted_words=${quoted_words# }
}

# quoted WORD: WORD quoted as quote_words quotes it.
quoted() {
  quote_words "$1"
  printf '%s' "$quoted_words"
}

# words: the lines of standard input, sorted, as one word, blank between
# two, to compare one list with another.
words() {
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# next_version VERSION: the version after VERSION, its last number plus
# one.
next_version() {
  echo "$1" | awk -F . -v OFS=. '{ $NF = $NF + 1; print }'
}

# release_files README VERSION: the files of the release of VERSION, one
# a line, as the list of README's section "Getting it" names them, each
# item "- `FILE`: ..." with <version> in FILE.
release_files() {
  # shellcheck disable=SC2016 # markdown's backticks, not the shell's
  sed -n '/^## Getting it/,/^## /s/^- `\([^`]*<version>[^`]*\)`: .*/\1/p' "$1" |
    sed "s/<version>/$2/g"
}

# part_of PART/PARTS: the part of a set of runs that this one makes, as
# part and parts, for in_part.  Refuses anything but 1 <= PART <= PARTS.
part_of() {
  case $1 in
  */*) part=${1%%/*} parts=${1#*/} ;;
  *) usage "$1: not PART/PARTS" ;;
  esac
  case $part in '' | *[!0-9]*) usage "$1: not PART/PARTS" ;; esac
  case $parts in '' | *[!0-9]*) usage "$1: not PART/PARTS" ;; esac
  if [ "$part" -lt 1 ] || [ "$part" -gt "$parts" ]; then
    usage "$1: not PART/PARTS, 1 <= PART <= PARTS"
  fi
}

# in_part N: the N-th run of the set, counted from 1, is this part's: every
# PARTS-th from the PART-th on, so that the parts run side by side, each
# reaching across the whole set.
in_part() {
  [ $((($1 - part) % parts)) -eq 0 ]
}

# What a document shows runs inside its scratch folder, kept two ways.
# Where the machine allows a new mount namespace (as root, or as a user
# where user namespaces are allowed), a command runs in one where every
# mount is read-only but the folders it may write, with no capability
# left to mount them back: the kernel refuses a write outside, however
# the path was made.  The check itself stays outside, so that what it
# keeps of its own, beside those folders, is out of the command's reach.
# One namespace, made once for a run of a check (hold_namespace), serves
# every command, each of which enters it (confined): making one takes
# some 20 ms of remounts, which the kernel does one at a time, and a run
# of the suite has hundreds of commands.  unshare, nsenter and setpriv
# are util-linux's, which every Debian system has; bwrap would do the
# same, but is seldom installed.  Where a namespace is refused, as under
# fakeroot or in a container that forbids them, the rule of words alone
# holds (outside_paths): it reads the paths as written, not those a
# variable or a command's output makes.  The rule of words runs first in
# both, so that a failure reads the same on every machine.  What the check
# itself writes where a command may have been, it writes confined too,
# for a command may have left a link there that leads out; by the rule of
# words alone, that is as weak as the rule itself.
confine=words

# hold_namespace OWN DIR...: a new mount namespace, private to it, where
# every mount is read-only but each DIR, held open by this script's
# descriptor 9 (and 7 for the user's namespace, where one is made): no
# process holds it, which a command could end.  OWN, the script's own
# folder, holds the two pipes that start it, and stays read-only there
# even where it lies in a DIR.  confine is "namespace" where one is made,
# as the user or as a user mapped to root, in which each DIR can be
# written and neither OWN nor the folder above a DIR can, and "words"
# where none is.  The kernel's own file systems (proc, sysfs, cgroup and
# their kin) hold no file that a command writes by mistake, and are left
# as they are.  /proc/self/mountinfo gives a mount's point as its fifth
# field, with a blank as \040, and its type after the field "-".  The
# process that makes it says "ready" once its mounts are made, then
# waits, until this script has opened the namespace, for the end of its
# standard input, the script's descriptor 8.
hold_namespace() {
  held_in=$1/namespace.in held_ready=$1/namespace.ready
  confine=words
  for confine_as in '' --map-root-user; do
    rm -f "$held_in" "$held_ready"
    mkfifo "$held_in" "$held_ready" || exit 1
    # shellcheck disable=SC2016,SC2086 # a script of its own; an option or none
    unshare --mount --propagation private $confine_as sh -c '
      awk '\''$6 !~ /^ro(,|$)/ {
        for (i = 7; i < NF && $i != "-"; i++)
          ;
        if ($(i + 1) ~ /^(proc|sysfs|cgroup2?|devpts|mqueue|debugfs|tracefs|securityfs|pstore|bpf|configfs|fusectl|hugetlbfs|binfmt_misc|efivarfs|autofs)$/)
          next
        point = $5
        while (match(point, /\\[0-7][0-7][0-7]/)) {
          code = substr(point, RSTART + 1, 3)
          point = substr(point, 1, RSTART - 1) sprintf("%c", substr(code, 1, 1) * 64 + substr(code, 2, 1) * 8 + substr(code, 3, 1)) substr(point, RSTART + 4)
        }
        print point
      }'\'' /proc/self/mountinfo |
        while IFS= read -r point; do
          mount -o remount,bind,ro "$point" || exit 1
        done || exit 1
      own=$1
      shift
      for dir in "$@"; do
        { mount --bind "$dir" "$dir" && mount -o remount,bind,rw "$dir"; } || exit 1
        case $own in
        "$dir"/*) { mount --bind "$own" "$own" && mount -o remount,bind,ro "$own"; } || exit 1 ;;
        esac
      done
      # A namespace that lets a write out is no boundary.
      for dir in "$@"; do
        { : > "$dir/.held" && rm "$dir/.held"; } || exit 1
        for out in "$dir/.." "$own"; do
          if (: > "$out/.held") 2> /dev/null; then
            rm -f "$out/.held"
            exit 1
          fi
        done
      done
      echo ready
      exec cat > /dev/null
    ' sh "$@" < "$held_in" > "$held_ready" 2> /dev/null &
    held_pid=$!
    exec 8> "$held_in"
    held=
    IFS= read -r held < "$held_ready"
    rm -f "$held_in" "$held_ready"
    # A descriptor that cannot be opened would end the script.
    if [ "$held" = ready ] && [ -r "/proc/$held_pid/ns/mnt" ] &&
      { [ -z "$confine_as" ] || [ -r "/proc/$held_pid/ns/user" ]; }; then
      exec 9< "/proc/$held_pid/ns/mnt"
      [ -z "$confine_as" ] || exec 7< "/proc/$held_pid/ns/user"
    fi
    exec 8>&-
    wait "$held_pid"
    # It holds where a command can enter it: nsenter may be refused, or
    # be older than util-linux 2.38, which brought --wdns.
    confine=namespace
    if [ "$held" = ready ] && confined true 2> /dev/null; then
      return
    fi
    confine=words
    exec 9<&- 7<&-
  done
}

# confined COMMAND...: COMMAND as confine says: in the namespace that
# hold_namespace holds, from the folder it is called from, resolved
# there, with no capability and no way to gain one; or as it is.  A
# user's namespace maps the user to root, as whom tar gives what it
# unpacks the owner the archive names, which has no mapping there: the
# user's own tar keeps no owner.
confined() {
  if [ "$confine" != namespace ]; then
    "$@"
    return
  fi
  set -- --mount=/proc/self/fd/9 --wdns="$PWD" \
    setpriv --no-new-privs --bounding-set=-all --inh-caps=-all "$@"
  if [ -z "$confine_as" ]; then
    nsenter "$@"
  else
    TAR_OPTIONS="--no-same-owner${TAR_OPTIONS:+ $TAR_OPTIONS}" \
      nsenter --user=/proc/self/fd/7 --preserve-credentials "$@"
  fi
}

# confined_write [-a] FILE: standard input into FILE, or onto its end
# with -a, written as confined runs a command.
confined_write() {
  if [ "$1" = -a ]; then
    # shellcheck disable=SC2016 # a script of its own
    confined sh -c 'cat >> "$1"' sh "$2"
  else
    # shellcheck disable=SC2016 # a script of its own
    confined sh -c 'cat > "$1"' sh "$1"
  fi
}

# outside_paths DEPTH SUDO: the paths that the command line on standard
# input names, as written, outside the scratch folder it runs in, DEPTH
# folders below the folder's top, as words writes a list: sorted, on one
# line, a blank between two, so that a caller pays for no pipeline of its
# own on every command it reads.  A path is a word, or a
# part of one after "=", ":" or a blank, that begins with "/" (but for
# /dev/null and its kin), or that climbs above the top by "..".  With
# SUDO yes, the first part of a word of a simple command that begins
# with sudo, but for a redirection, is the machine's: sudo maps it into
# the scratch folder.
outside_paths() {
  awk -v depth="$1" -v sudo="$2" '
    { text = text $0 "\n" }
    END {
      first = 1
      for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (quote == "\047") {
          if (c == "\047") quote = ""; else word = word c
        } else if (quote == "\"") {
          if (c == "\"") quote = ""
          else if (c == "\\") word = word substr(text, ++i, 1)
          else word = word c
        } else if (c == "\\") {
          word = word substr(text, ++i, 1); inword = 1
        } else if (c == "\047" || c == "\"") {
          quote = c; inword = 1
        } else if (c == " " || c == "\t") {
          end_word()
        } else if (index(";&|()`\n", c)) {
          end_word(); first = 1; as_root = 0
        } else if (c == "<" || c == ">") {
          end_word(); redirect = 1
          if (substr(text, i + 1, 1) == "&") i++
        } else {
          word = word c; inword = 1
        }
      }
      end_word()
      # Sorted by insertion, byte by byte, as sort does in the C locale:
      # a line holds few paths.
      for (k = 2; k <= found; k++)
        for (j = k; j > 1 && paths[j - 1] > paths[j]; j--) {
          swap = paths[j]; paths[j] = paths[j - 1]; paths[j - 1] = swap
        }
      for (k = 1; k <= found; k++)
        printf "%s%s", paths[k], k < found ? " " : "\n"
    }
    function end_word(   parts, n, k) {
      if (!inword) return
      if (first && sudo == "yes" && word == "sudo") as_root = 1
      first = 0
      n = split(word, parts, /[=: \t\n]/)
      for (k = 1; k <= n; k++)
        if (outside(parts[k], k == 1 && as_root && !redirect)) paths[++found] = parts[k]
      word = ""; inword = 0; redirect = 0
    }
    function outside(path, mapped,   names, n, k, d) {
      if (path ~ /^\//)
        return !mapped && path !~ /^\/dev\/(null|zero|full|random|urandom|tty|stdin|stdout|stderr|fd\/[0-9]+)$/
      n = split(path, names, "/")
      d = depth
      for (k = 1; k <= n; k++) {
        if (names[k] == "..") { if (--d < 0) return 1 }
        else if (names[k] != "." && names[k] != "") d++
      }
      return 0
    }
  '
}

# source_copy SOURCE DIR: in DIR, which must not be there yet, what
# commands.sh reads of the source tree SOURCE: the README's release list,
# the presets, cmake/, debian/ and the fuzzer's regressions.
source_copy() {
  mkdir -p "$2/tests" &&
    cp -R "$1/README.md" "$1/CMakePresets.json" "$1/cmake" "$1/debian" "$2/" &&
    cp -R "$1/tests/fuzz-regressions" "$2/tests/"
}

# read_document DOCUMENT: what each line of DOCUMENT is, as
# document-reader.awk says, its format told by its name: a manual page
# (.1 or .1.in), a Debian control file (a name ending in control), markdown
# (.md) or plain text.  The reader reads bytes, as the C locale has them.
read_document() {
  case $1 in
  *.1 | *.1.in) set -- "$1" roff ;;
  *control) set -- "$1" control ;;
  *.md) set -- "$1" markdown ;;
  *) set -- "$1" text ;;
  esac
  LC_ALL=C awk -v format="$2" -f "${0%/*}/document-reader.awk" "$1"
}
