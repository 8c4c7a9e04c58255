# shellcheck shell=sh
# What the checks of the documents share, each written once here: how a
# document is read, the copy of a source tree they check against, and
# the sandbox that what a document shows runs in.  commands.sh,
# figures.sh, links.sh, debian-uploads.sh and self-test.sh source it,
# after conventions.sh, whose functions it calls; sourcing it runs
# nothing.
#
# What a document shows, a command or an example, runs in bubblewrap's
# sandbox (bwrap), so that it changes no file outside the folders it may
# write, signals no process outside, reaches no service of the host by
# the network or in /run and the temporary folders, and leaves nothing
# running:
# - the root is read-only, every mount below it too, but for those
#   folders, and the check's own folder stays read-only even where it
#   lies in one of them;
# - /dev and /proc are the sandbox's own, and so are its PID, network,
#   IPC and UTS namespaces: what a command starts ends with it, no
#   process outside has an id there, and its loopback is its own.  But
#   /proc/sys, the kernel's settings, is the machine's, read-only: in the
#   sandbox's own /proc, a check run as root would leave them open, for
#   the kernel gives the sandbox's user root's files;
# - the host's /run, where its services' sockets lie, is an empty folder,
#   and so are /tmp, /var/tmp and the caller's TMPDIR, where other
#   programs keep FIFOs and sockets, but for the folders there of the
#   check's own;
# - it runs in a session of its own, with no capability, and, where the
#   check runs as root, as a user of its own there, nobody (to whom the
#   kernel still gives root's files, and the files it makes, as root's);
# - it gets no descriptor but standard input, output and error, for the
#   check has no other open (only_standard_streams).
# What it keeps out is files, processes and the network.  A read-only
# mount refuses a write to a file, but not one to a FIFO, nor a
# connection to a socket that has a path: such a one that lies elsewhere,
# in another build tree or a home folder say, is still in reach.  What is
# not hidden can be read.  And the kernel's keyrings are the machine's:
# bwrap has no namespace for them.
#
# The check itself stays outside, so that what it keeps of its own is out
# of the commands' reach.  What it reads or writes in a folder that a
# command has had, it handles so that a link the command left there leads
# nowhere the command could not go: confined, as the command would, or
# by a path that it has found to lead into the command's folders.  A run
# of bwrap takes some 5 ms.  Where bwrap is missing, or cannot make
# its namespaces (in a chroot, as Debian's build machines run the
# package's tests, or in a container that forbids them), the rule of
# words alone holds (outside_paths): it reads the paths as written, not
# those a variable or a command's output makes.  CI runs where bwrap
# works, so with CI=true a check that cannot make its sandbox fails
# (kept_so).  The rule of words runs first in both, so that a failure
# reads the same on every machine.
confine=words

# only_standard_streams ARGUMENT...: the script, called with ARGUMENTs,
# goes on with no descriptor open but standard input, output and error,
# so that nothing it runs inherits one: the test runner leaves one open
# on its log, and its own caller may leave others.  dash closes those up
# to 9, but none above.  Where one is open that is not to be closed when
# a program runs anyway (its flags in /proc lack O_CLOEXEC, 02000000, as
# dash's own have it), the script runs itself again, once, through bash,
# which closes them all.
only_standard_streams() {
  for fd in "/proc/$$/fd/"*; do
    fd=${fd##*/}
    case $fd in
    0 | 1 | 2) ;;
    [3-9]) eval "exec $fd>&-" ;;
    *)
      # The folder's own, open while the shell read it, is closed now.
      [ -r "/proc/$$/fdinfo/$fd" ] || continue
      flags=0
      while read -r key value; do
        [ "$key" != flags: ] || flags=$value
      done < "/proc/$$/fdinfo/$fd"
      [ $((0$flags & 02000000)) -eq 0 ] || continue
      [ "${standard_streams_of-}" != $$ ] || continue
      standard_streams_of=$$
      export standard_streams_of
      # shellcheck disable=SC2016 # a script of its own
      exec bash -c 'for fd in /proc/self/fd/*; do
          fd=${fd##*/}
          [ "$fd" -le 2 ] || eval "exec $fd>&-"
        done
        exec "$@"' bash sh "$0" "$@"
      ;;
    esac
  done
}

# wants TOOL PACKAGE: whether TOOL is on PATH, for a script that does
# without it in a way of its own; where it is not, $wanted names the
# Debian package that brings it.  test-tools.sh lists the package, as it
# does those of needs.
wants() {
  wanted=
  command -v "$1" > /dev/null 2>&1 && return 0
  wanted="$1 is not installed (Debian package $2)"
  return 1
}

# sandbox [-r PATH]... OWN DIR...: confine is "bwrap" where bwrap makes a
# sandbox in which each DIR can be written and OWN, the script's own
# folder, cannot, even where it lies in a DIR, and each PATH, a file or
# folder the commands read, can be read; otherwise "words".  kept says
# which keeps the commands in, for kept_so.  Whether bwrap can make it is tried while
# the script goes on, and known when it first needs to be (sandbox_known),
# but where the caller has tried it, and says so with DOCUMENT_SANDBOX=bwrap
# in the environment, as the self-tests do for the many checks they run:
# were it wrong, the commands would fail, not pass.
# shellcheck disable=SC2154 # quoted_words is set by quote_words, of conventions.sh
sandbox() {
  confine=words sandbox_probe=
  wants bwrap bubblewrap || {
    kept="the rule of words alone: $wanted"
    return 0
  }
  # The folders of the check's own, found as they stand on the disk, and
  # the binds of the DIRs, made last.
  sandbox_paths='' sandbox_binds='' sandbox_inside=no
  while [ "$1" = -r ]; do
    case $2 in */*) sandbox_path "$2" ;; esac
    shift 2
  done
  sandbox_own=$1
  shift
  case $sandbox_own in /*) ;; *) sandbox_own=$PWD/$sandbox_own ;; esac
  sandbox_path "$here"
  sandbox_path "$PWD"
  sandbox_path "$sandbox_own"
  for sandbox_dir; do
    case $sandbox_dir in /*) ;; *) sandbox_dir=$PWD/$sandbox_dir ;; esac
    sandbox_path "$sandbox_dir"
    quote_words --bind "$sandbox_dir" "$sandbox_dir"
    sandbox_binds="$sandbox_binds $quoted_words"
    case $sandbox_own in "$sandbox_dir"/*) sandbox_inside=yes ;; esac
  done
  if [ "$sandbox_inside" = yes ]; then
    quote_words --ro-bind "$sandbox_own" "$sandbox_own"
    sandbox_binds="$sandbox_binds $quoted_words"
  fi
  sandbox_as=
  user_id
  [ "$uid" -ne 0 ] || sandbox_as='--unshare-user --uid 65534 --gid 65534'
  sandbox_options="--unshare-all --die-with-parent --new-session --cap-drop ALL $sandbox_as"
  sandbox_options="$sandbox_options --ro-bind / / --dev /dev --proc /proc --ro-bind /proc/sys /proc/sys"
  sandbox_options="$sandbox_options --tmpfs /run --remount-ro /run"
  # /tmp, /var/tmp and the caller's TMPDIR, where other programs keep
  # their FIFOs and sockets (the test runner's Wine server, whose drive
  # Z: is the machine's root, among them), are empty too, but for the
  # folders there of the check's own: the top one there of the scripts',
  # of the folder it is run from, of each PATH's, of OWN and of each DIR,
  # bound back as they stand.
  sandbox_nl='
'
  sandbox_hidden=$sandbox_nl sandbox_tops=$sandbox_nl sandbox_remounts=
  for sandbox_hide in /tmp /var/tmp ${TMPDIR:+"$TMPDIR"}; do
    sandbox_hide=$(cd "$sandbox_hide" 2> /dev/null && pwd -P) || continue
    [ "$sandbox_hide" != / ] || continue
    case $sandbox_hidden in *"$sandbox_nl$sandbox_hide$sandbox_nl"*) continue ;; esac
    sandbox_hidden=$sandbox_hidden$sandbox_hide$sandbox_nl
    quote_words --tmpfs "$sandbox_hide"
    sandbox_options="$sandbox_options $quoted_words"
    quote_words --remount-ro "$sandbox_hide"
    sandbox_remounts="$sandbox_remounts $quoted_words"
    eval "set -- $sandbox_paths"
    for sandbox_dir; do
      case $sandbox_dir in "$sandbox_hide"/*) ;; *) continue ;; esac
      sandbox_rest=${sandbox_dir#"$sandbox_hide"/}
      sandbox_top=$sandbox_hide/${sandbox_rest%%/*}
      case $sandbox_tops in *"$sandbox_nl$sandbox_top$sandbox_nl"*) continue ;; esac
      sandbox_tops=$sandbox_tops$sandbox_top$sandbox_nl
      quote_words --ro-bind "$sandbox_top" "$sandbox_top"
      sandbox_options="$sandbox_options $quoted_words"
    done
  done
  sandbox_options=$sandbox_options$sandbox_binds$sandbox_remounts
  confine=bwrap
  if [ "${DOCUMENT_SANDBOX-}" = bwrap ]; then
    kept="bwrap's sandbox"
    return 0
  fi
  # It asks for what a machine may refuse, the namespaces and a /proc of
  # their own, but not for the rest, which costs more and is the same in
  # every sandbox here.  Where it fails, it is asked again, for what bwrap
  # says.
  sandbox_try="bwrap --unshare-all $sandbox_as --ro-bind / / --proc /proc -- true"
  eval "$sandbox_try" < /dev/null > /dev/null 2>&1 &
  sandbox_probe=$!
}
# sandbox_path PATH: PATH, a file or folder, as it stands on the disk,
# onto $sandbox_paths; nothing where there is none.
sandbox_path() {
  if [ -d "$1" ]; then
    sandbox_found=$(cd "$1" && pwd -P) || return 0
  elif [ -e "$1" ]; then
    sandbox_found=$(cd "${1%/*}/" && pwd -P) || return 0
    sandbox_found=$sandbox_found/${1##*/}
  else
    return 0
  fi
  quote_words "$sandbox_found"
  sandbox_paths="$sandbox_paths $quoted_words"
}
# sandbox_known: confine and kept, once bwrap has made its sandbox, or
# failed to.
sandbox_known() {
  [ -n "${sandbox_probe-}" ] || return 0
  if wait "$sandbox_probe"; then
    kept="bwrap's sandbox"
  else
    confine=words
    kept="the rule of words alone: bwrap cannot make its sandbox here ($(eval "$sandbox_try" 2>&1 < /dev/null))"
  fi
  sandbox_probe=
}

# user_id: $uid, the user the script runs as, read from /proc, so that
# it costs no command.
user_id() {
  uid=
  while read -r key _ uid _; do
    [ "$key" != Uid: ] || break
  done < /proc/self/status
}

# kept_so WHAT: says "WHAT, kept so by" what keeps the commands in.  With
# CI=true, where the rule of words alone keeps them, the script fails.
kept_so() {
  sandbox_known
  echo "$1, kept so by $kept"
  if [ "$confine" = words ] && [ "${CI-}" = true ]; then
    echo "CI=true: the check fails rather than do without bwrap's sandbox"
    exit 1
  fi
}

# confined COMMAND...: COMMAND as confine says, from the folder it is
# called from: in bwrap's sandbox, or as it is.  A descriptor the script
# has opened itself is closed for it.
confined() {
  sandbox_known
  if [ "$confine" = bwrap ]; then
    eval "set -- bwrap $sandbox_options --chdir \"\$PWD\" -- \"\$@\""
  fi
  "$@" 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-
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
