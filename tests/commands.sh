#!/bin/sh
# Run or check every command a document shows in a block, in the order it
# shows them, other than its examples with a prompt and what the program
# prints, which are run for what they print (document-reader.awk reads
# the blocks, as it does for figures.sh).  A command no rule below knows
# fails, and so does every failure, each named with its line.  A document, or the section asked
# for, that shows no command but comments fails, naming it: a check that
# found nothing has checked nothing.  The last line says how many were
# checked.  Its sed is GNU sed, as on Debian (\| and \b in patterns, \n
# in a replacement).
#
#   commands.sh check [-b] [-e] [-i] [-s SECTION] [-w CMD-RUNNER] DOCUMENT SOURCE BUILD
#                     VERSION SCRATCH
#   commands.sh ci DOCUMENT
#
# check  runs and checks DOCUMENT's commands (with -s, only those of its
#        markdown section SECTION) for the build BUILD of the source tree
#        SOURCE, at version VERSION, in SCRATCH, which it empties first;
#        in a Windows build, -w gives what runs Windows' cmd, as
#        CMD-RUNNER cmd /c LINE.  Every line of a block is one check's:
#        an example's is figures.sh's, which, with -e, checks DOCUMENT;
#        without -e, an example fails, for no check takes it.  With -b,
#        the steps start from a source tree the README has built, its
#        build/default configured, as a developer's guide takes it to be.
#        With -i, a command written inline in markdown, a code span of a
#        paragraph whose first word is a program of inline_programs
#        below, is read as a command of a block is
# ci     lists the commands CI runs for real, as shown: those that use a
#        preset or its build tree (--preset, --test-dir), that is the
#        README's build, test and every-amount commands
#
# What a command says the release names, @PROJECT_VERSION@ or <version>,
# is VERSION; VERSION itself, where a command is to name a new release,
# is the version after it.  SCRATCH holds:
#
#   root/          the machine as the commands see it: a command run as
#                  root (sudo) has its absolute paths below root/, and
#                  its install's DESTDIR there.  It holds beforehand, as
#                  a machine might, the Debian package's program and
#                  page, an empty /usr/local/bin, and the user's
#                  download folder, root/home/user, with the static
#                  tarball and a SHA256SUMS made for it, which lists
#                  every file of the release (README.md's "Getting it").
#                  The tarball, packed from BUILD's install, is unpacked
#                  there before the commands run, as the documents say.
#   source/        a source tree: the project's CMakePresets.json,
#                  cmake/ and debian/, and a stand-in project
#                  (commands-stand-in.cmake), with BUILD's targets,
#                  tests, labels and install, which build and test
#                  nothing
#   check/         what the check keeps of its own: sudo, the install
#                  the tarball is packed from, each command's output and
#                  the lists of what the steps put in place
#
# A command runs in SCRATCH alone, as a user runs it.  One that names a
# path outside, each simple command of its line read alone, fails before
# it runs, but for the absolute paths of a command run as root, which
# sudo takes below root/.  Where bwrap can make its sandbox, a command
# runs in it: no file but those of SCRATCH, less check/, can be written,
# no process outside signalled and no service of the machine reached but
# through a FIFO or a socket that lies outside /run and the temporary
# folders, and what it starts ends with it (document-checks.sh says what
# the sandbox keeps, and what holds where there is none).  An install not
# run as root into the system's folders fails, as it does for a user.
#
# How each command is taken, by its form:
#
#   cmake ..., ctest ...   run in source/, as shown (as root too, where
#                          sudo and VAR=VALUE words come first), and
#                          must pass; ctest's options must be ones it
#                          knows (it ignores others).  A ctest that lists
#                          tests (-N, --show-only), which passes either
#                          way, must list some.  Then each runs again in
#                          a fresh stand-in with no test, where each that
#                          runs tests (ctest but a listing, cmake
#                          --workflow) must fail, so that none looks as if
#                          it passed when it found nothing to run
#   sha256sum ...          run in the download folder: it must pass and
#                          say the tarball is OK, and fail once the
#                          tarball is changed
#   man -l PAGE            run in the unpacked folder: it must show the
#                          manual page
#   cp, rm, tar            run, cp in the unpacked folder, rm and tar in
#                          the download folder.  A command may remove only
#                          what the document's steps put in place, and
#                          once a document has removed anything, what
#                          its steps put in place must all be gone
#   dch ...                run in source/, on a copy of debian/changelog
#                          from VERSION's entry on: its new entry must be
#                          of the new version, for unstable, signed as
#                          VERSION's entry is
#   export MANPATH=...     run by manual-page.sh manpath, in a folder laid
#                          out as the static tarball
#
# Not run, and checked instead:
#
#   dpkg-buildpackage ...  builds the project and its packages; the
#                          release command runs it.  Its options must be
#                          ones it knows
#   apt-get, apt           need root and the network.  The subcommand
#                          must be one the tool knows; a path argument,
#                          as apt takes one (./ or a word with a slash;
#                          ., or a bare name.deb, is a package's name),
#                          must be the source tree, holding
#                          debian/control, or the package that
#                          dpkg-buildpackage writes beside it, named by
#                          debian/control and the version of
#                          debian/changelog's newest entry, which a
#                          document calls <version>; the
#                          packages of apt-get install are test-tools.sh's
#                          to check
#   set PATH=...           the lines of cmd and PowerShell that put the
#   PowerShell lines       ZIP's folder on PATH or take it off, which run
#                          only on Windows, each of a form of
#                          windows_path_lines below: the folder each puts
#                          on PATH, or takes off it, is the ZIP's folder,
#                          unzipped; what is taken off PATH was put there
#                          by a step before; $path is the user's PATH
#                          without $folder, and what sets the user's PATH
#                          to it comes after.
#                          With -w, cmd runs set PATH, with the build
#                          installed in that folder, and then the program
#                          from a folder that does not hold it, as
#                          bonus_calculator < nul
#   mkdir -p DIR && build/PRESET/PATH ...
#                          the fuzzer, run by hand: PRESET is fuzz, a
#                          configure preset, PATH the fuzz build's reader
#                          and each other path of a build its seeds (the
#                          "fuzz" lines of BUILD's names for the stand-in);
#                          every other path is in the source tree; DIR is
#                          the reader's own folder
#   certutil, Get-FileHash Windows only: the file is the release's ZIP
#   rem, #                 comments of cmd and PowerShell

set -u
here=${0%/*}
# shellcheck source=tests/conventions.sh
. "$here/conventions.sh"
# shellcheck source=tests/document-checks.sh
. "$here/document-checks.sh"
only_standard_streams "$@"
c_locale
# The programs whose commands, written inline, -i reads: those that run
# as shown, where a document's prose shows them whole.
inline_programs='cmake ctest sha256sum'

# extract DOCUMENT [SECTION]: the commands of DOCUMENT's blocks, with
# its examples and what else this check is to hear of, as document-reader.awk
# reads them, "LINE<TAB>KIND<TAB>TEXT", LINE being where it starts:
#   command  a command, the lines that go on it joined onto it
#   example  an example's command after its prompt, figures.sh's to run
#   fault    what the reader cannot read
# With SECTION, only those of the markdown section of that heading; where
# the document has no such heading, the status is 3.  With INLINE yes, a
# code span of prose that runs one of $inline_programs is a command too.
extract() {
  read_document "$1" | awk -F '\t' -v section="${2-}" -v inline="${3-}" \
    -v programs="$inline_programs" '
    function flush() {
      if (command != "") printf "%d\tcommand\t%s\n", start, command
      command = ""
    }
    BEGIN { reading = section == "" }
    { text = $0; sub(/^[^\t]*\t[^\t]*\t?/, "", text) }
    $2 == "heading" && section != "" {
      level = text; sub(/ .*/, "", level); title = text; sub(/^[0-9]+ /, "", title)
      if (title == section) { reading = 1; found = 1; section_level = level }
      else if (reading && level + 0 <= section_level + 0) reading = 0
    }
    !reading { next }
    $2 == "fault" { print; next }
    $2 == "command" { flush(); sub(/^[ \t]+/, "", text); command = text; start = $1; next }
    # A line that goes on the command: after a blank, less its indent and
    # a PowerShell backtick that escaped the line end; or, where the line
    # end was escaped, in place of the escape, as it stands.
    $2 == "more" && command != "" {
      sub(/^[ \t]+/, "", text); sub(/[ \t]*`?$/, "", command); command = command " " text
      next
    }
    $2 == "joined" && command != "" { command = substr(command, 1, length(command) - 1) text; next }
    $2 == "blank" { next }
    $2 == "prompt" { flush(); sub(/^[^ ]+ /, "", text); printf "%d\texample\t%s\n", $1, text; next }
    $2 == "code" {
      word = text; sub(/ .*/, "", word)
      if (inline == "yes" && text ~ / / && index(" " programs " ", " " word " "))
        printf "%d\tcommand\t%s\n", $1, text
      next
    }
    { flush() }
    END { flush(); if (section != "" && !found) exit 3 }'
}

[ $# -ge 1 ] || usage
case $1 in
ci)
  [ $# -eq 2 ] || usage
  operands "$2"
  files "$2"
  extract "$2" | sed -n 's/^[0-9]*\tcommand\t//p' | grep -E '^(cmake|ctest) .*(--preset|--test-dir)'
  exit
  ;;
check) shift ;;
*) usage "$1: no such command" ;;
esac
section='' cmd_runner='' examples_checked=no built=no inline=no
while [ $# -gt 0 ]; do
  case $1 in
  -s | -w) [ $# -ge 2 ] || usage "$1 takes a value" ;;
  esac
  case $1 in
  -e) examples_checked=yes; shift ;;
  -b) built=yes; shift ;;
  -i) inline=yes; shift ;;
  -s) section=$2; shift 2 ;;
  -w) cmd_runner=$2; runnable "$2"; shift 2 ;;
  -*) usage "$1: no such option" ;;
  *) break ;;
  esac
done
[ $# -eq 5 ] || usage
document=$1 source=$2 build=$3 version=$4 scratch=$5
operands "$@"
files "$document" "$source/README.md"
directories "$build"
fail=0
next_version=$(next_version "$version")

rm -rf "$scratch" || exit 1
mkdir -p "$scratch" || exit 1
scratch=$(cd "$scratch" && pwd) || exit 1
own=$scratch/check
root=$scratch/root
home=$root/home/user
# Wine, which runs outside the commands' sandbox, keeps the caller's
# home, where it looks for its prefix where WINEPREFIX names none.
caller_home=${HOME-}
HOME=$home
export HOME
unset DEBEMAIL DEBFULLNAME EMAIL NAME MANPATH DESTDIR
# man writes the page to its standard output, as to a pipe.
MANPAGER=cat MANWIDTH=80
export MANPAGER MANWIDTH

# The files of a release, README.md's "Getting it" list.
release=$(release_files "$source/README.md" "$version")
tarball='' zip=''
for file in $release; do
  case $file in
  *-static.tar.gz) tarball=${tarball:-$file} ;;
  *-win32.zip) zip=${zip:-$file} ;;
  esac
done
if [ -z "$tarball" ] || [ -z "$zip" ]; then
  echo "README.md: its \"Getting it\" lists no static tarball or Windows ZIP"
  exit 1
fi
unpacked=$home/${tarball%.tar.gz}
windows_folder=${zip%.zip}

# The Debian package as debian/control and debian/changelog name it.  The
# .deb dpkg-buildpackage writes carries the newest entry's version, less
# any epoch: the release's own, or a binNMU's (+b1) or an NMU's (+nmu1)
# on top of it, as Debian makes them.
changelog=$source/debian/changelog
IFS= read -r deb_version < "$changelog"
case $deb_version in
*'('*')'*) deb_version=${deb_version#*\(} deb_version=${deb_version%%\)*} ;;
*) deb_version='' ;;
esac
deb_version=${deb_version#*:}
deb_package=''
while IFS= read -r field; do
  case $field in Package:*) deb_package=${field#Package:} && break ;; esac
done < "$source/debian/control"
deb_package=${deb_package#"${deb_package%%[! ]*}"}
deb=../${deb_package}_${deb_version}_amd64.deb
# A new release is packaged for unstable, where Debian takes a new
# upstream version in.
release_distribution=unstable

# stand_in DIR [no-tests]: the stand-in source tree, with no test where
# asked, configured as the README does with -b.
stand_in() {
  # shellcheck disable=SC2016 # a script of its own
  confined sh -c 'rm -rf "$1" && mkdir -p "$1" &&
    cp -R "$2/CMakePresets.json" "$2/cmake" "$2/debian" "$1/" &&
    cp "$3" "$1/CMakeLists.txt" && cp "$4" "$1/names.txt"' \
    sh "$1" "$source" "$here/commands-stand-in.cmake" "$build/tests/commands-names.txt" || exit 1
  [ -z "${2-}" ] || confined touch "$1/no-tests" || exit 1
  [ "$built" = yes ] || return 0
  (cd "$1" && confined cmake --preset default) < /dev/null > "$own/out" 2>&1 ||
    {
      cat "$own/out"
      echo "$document: the stand-in does not configure as the README does"
      exit 1
    }
}

# The machine as it is before the document's steps.
mkdir -p "$root/usr/bin" "$root/usr/local/bin" "$root/usr/share/man/man1" "$home" \
  "$own/bin" "$own/pack/${tarball%.tar.gz}" "$scratch/tmp" || exit 1
echo "the Debian package's program" > "$root/usr/bin/bonus_calculator"
echo "the Debian package's page" > "$root/usr/share/man/man1/bonus_calculator.1.gz"
DESTDIR='' cmake --install "$build" --prefix "$own/pack/${tarball%.tar.gz}" > "$own/install.log" 2>&1 ||
  { cat "$own/install.log"; exit 1; }
tar -C "$own/pack" -cf - "${tarball%.tar.gz}" | gzip > "$home/$tarball" || exit 1
(
  cd "$home" || exit 1
  for file in $release; do
    if [ "$file" = "$tarball" ]; then
      sha256sum "$file"
    else
      printf '%064d  %s\n' 0 "$file"
    fi
  done > SHA256SUMS
) || exit 1

# sudo: run as root, on the machine below root/: each word that is an
# absolute path, and every install.
cat > "$own/bin/sudo" << EOF
#!/bin/sh
# sudo, for the steps a document runs as root, with the machine below
# \$root.
root=$(quoted "$root")
n=\$#
while [ "\$n" -gt 0 ]; do
  word=\$1
  shift
  case \$word in
  /*) word=\$root\$word ;;
  esac
  set -- "\$@" "\$word"
  n=\$((n - 1))
done
DESTDIR=\$root exec env "\$@"
EOF
chmod +x "$own/bin/sudo"
stand_in "$scratch/source"

# Where the commands may write: SCRATCH, but for what the check keeps of
# its own there (document-checks.sh).
sandbox "$own" "$scratch"

# tree: every path below root/, one a line, sorted.  find follows no
# link, root/ itself too, which a command may have left as one.  The
# tree as it now stands is in $tree_now, and as it stood before the last
# command in $tree_then.
tree() {
  (cd "$scratch" && find root | sort)
}
tree_then=$own/tree.then tree_now=$own/tree.now
tree > "$own/tree.before"
tar -C "$home" -xzf "$home/$tarball" || exit 1
tree > "$tree_now"
comm -13 "$own/tree.before" "$tree_now" | sed 's/^/unpacking the tarball	/' > "$own/made"
removed_any=0

# bad MESSAGE: a failure of the command at $line.
bad() {
  printf '%s:%s: %s\n' "$document" "$line" "$*"
  fail=1
}
# run DIR: run $command in DIR, as shown, its output in $own/out.  It
# runs in the scratch folder alone (document-checks.sh): a path it names
# outside, left in $outside, fails before anything runs, each simple
# command of the line read alone; the absolute paths of one run as root
# (sudo) are the machine's, below root/.  What a command removes must be
# what the steps have put in place.
run() {
  depth=0 below=${1#"$scratch"}
  while :; do
    case $below in */*) below=${below#*/} depth=$((depth + 1)) ;; *) break ;; esac
  done
  outside=$(printf '%s\n' "$command" | outside_paths "$depth" yes)
  if [ -n "$outside" ]; then
    bad "names $outside, outside the scratch folder (a path is the machine's, below root/, only as a word of sudo): not run"
    return 1
  fi
  swap=$tree_then tree_then=$tree_now tree_now=$swap
  as_shown "$1" > "$own/out" 2>&1
  status=$?
  tree > "$tree_now"
  # What it made, and what it took away, in one reading.
  awk -v line="line $line" -v made="$own/made" -v gone="$own/gone" '
    NR == FNR { was[$0]; next }
    { now[$0] }
    !($0 in was) { print line "\t" $0 >> made }
    END { printf "" > gone; for (path in was) if (!(path in now)) print path > gone }
  ' "$tree_then" "$tree_now"
  if [ -s "$own/gone" ]; then
    removed_any=1
    taken=$(sort "$own/gone" | comm -12 - "$own/tree.before" | sed 's/^root//' | words)
    [ -z "$taken" ] || bad "removes what the steps did not put in place: $taken"
  fi
  if [ -n "$system" ]; then
    # What lands in the scratch folder is put in its place.
    if [ -d "$system$scratch" ]; then
      cp -R "$system$scratch/." "$scratch/" && rm -rf "$system$scratch"
    fi
    written=$(cd "$system" && find . ! -type d | sed 's/^\.//' | words)
    rm -rf "$system" && mkdir "$system"
    if [ -n "$written" ]; then
      bad "writes outside the scratch folder, where it may not: $written"
      return 1
    fi
  fi
  if [ "$status" -ne 0 ]; then
    if grep -q -e 'Read-only file system' -e 'Permission denied' "$own/out"; then
      bad "writes outside the scratch folder, or in the check's own, where it may not, and fails, with status $status:"
    else
      bad "fails, with status $status:"
    fi
    sed 's/^/  /' "$own/out"
    return 1
  fi
}
# as_shown DIR: $command run in DIR by sh, as a user runs it, with sudo
# on PATH, its tools' temporary files in the scratch folder.  Where only
# the rule of words keeps it there, as root, an install goes below
# $system, which stands for the system's folders that a user may not
# write.
as_shown() (
  cd "$1" || exit 1
  PATH=$own/bin:$PATH TMPDIR=$scratch/tmp
  export TMPDIR
  [ -z "$system" ] || { DESTDIR=$system; export DESTDIR; }
  confined sh -c "$command" < /dev/null
)
# known TOOL WORD...: each option among WORDS is one TOOL --help lists.
known() {
  tool=$1
  shift
  help=$(confined "$tool" --help 2>&1)
  for word in "$@"; do
    case $word in
    --) break ;;
    -*) ;;
    *) continue ;;
    esac
    option=${word%%=*}
    printf '%s\n' "$help" | grep -q -e "\\(^\\|[ ,]\\)$option\\([] ,=[<]\\|\$\\)" ||
      bad "$tool has no option $option ($tool --help)"
  done
}
# words_of TOOL: the words after TOOL in $command, each simple command
# of it that TOOL runs, one a line.
words_of() {
  printf '%s\n' "$command" | sed 's/&&\|;\||/\n/g' |
    sed -n "s/^[[:space:]]*\\(sudo[[:space:]]*\\)\\{0,1\\}$1[[:space:]]//p"
}
# presets NAME: NAME is a configure preset of the source tree.
presets() {
  (cd "$scratch/source" && confined cmake --list-presets 2> /dev/null) | grep -q -F "  \"$1\" "
}
# folder PATH: PATH, a folder put on or taken off PATH on Windows, is the
# ZIP's folder, unzipped.
folder() {
  case $1 in
  *"\\$windows_folder") ;;
  *) bad "$1 is not the ZIP's folder, $windows_folder, unzipped" ;;
  esac
}

# on_path FOLDER: cmd runs $command, with the build installed in FOLDER,
# and then finds the program on PATH.
on_path() {
  unix=$(HOME=$caller_home "$cmd_runner" winepath -u "$1" 2> /dev/null | tr -d '\r')
  if [ -z "$unix" ] || [ -e "$unix" ]; then
    bad "cmd: $1 cannot be made for the program: ${unix:-no such path}"
    return
  fi
  # The prefix links folders of the user's, as C:\users\NAME\Desktop,
  # to the caller's home: a folder is drive C:'s where it leads there.
  drive_c=$(cd "${WINEPREFIX:-$caller_home/.wine}/drive_c" && pwd -P) || exit 1
  unix=$(realpath -m "$unix") || exit 1
  case $unix in
  "$drive_c"/*) ;;
  *)
    bad "cmd: $1 leads out of drive C:, to $unix: not made"
    return
    ;;
  esac
  # cmd runs outside any sandbox, from a folder no command can write: it
  # runs what it finds there before what is on PATH.
  rm -rf "$own/elsewhere" && mkdir "$own/elsewhere" || exit 1
  if DESTDIR='' cmake --install "$build" --prefix "$unix" > "$own/out" 2>&1; then
    got=$(cd "$own/elsewhere" &&
      HOME=$caller_home "$cmd_runner" cmd /c "$command&& bonus_calculator < nul" < /dev/null 2>&1 | tr -d '\r')
    if [ "$got" = 0 ]; then
      printf '  ran in cmd, with the program installed in %s: bonus_calculator < nul then gives 0\n' "$1"
    else
      bad "cmd: with the program installed in $1, bonus_calculator < nul then gives: $got"
    fi
  else
    cat "$own/out"
    bad "cmd: the build does not install in $1"
  fi
  rm -rf "$unix"
  rmdir "${unix%/*}" 2> /dev/null
}

# The lines that put the ZIP's folder on PATH on Windows, or take it off
# again, which run only there: the shell, what the line does, and the
# line, FOLDER standing for the folder it names.
#   puts   FOLDER goes on PATH, for the window or for every new one
#   names  $folder is FOLDER, which a step above put on PATH
#   drops  $path is the user's PATH without $folder, named above
#   sets   the user's PATH becomes $path, worked out above
windows_path_lines=$(cat << 'EOF'
cmd  puts   set PATH=%PATH%;FOLDER
ps   puts   $env:Path += ';FOLDER'
ps   puts   [Environment]::SetEnvironmentVariable('Path', [Environment]::GetEnvironmentVariable('Path', 'User') + ';FOLDER', 'User')
ps   names  $folder = 'FOLDER'
ps   drops  $path = [Environment]::GetEnvironmentVariable('Path', 'User') -split ';' | Where-Object { $_ -ne $folder }
ps   sets   [Environment]::SetEnvironmentVariable('Path', $path -join ';', 'User')
EOF
)
# windows_path_line: whether $command is one of windows_path_lines, as
# $path_shell, $path_does and $path_folder, the folder it names; status
# 2 where it is none, but begins with the first word of one.
windows_path_line() {
  path_near=no
  while read -r path_shell path_does path_form; do
    case $path_form in
    *FOLDER*)
      path_before=${path_form%%FOLDER*} path_after=${path_form#*FOLDER}
      case $command in
      "$path_before"*"$path_after")
        path_folder=${command#"$path_before"}
        path_folder=${path_folder%"$path_after"}
        return 0
        ;;
      esac
      ;;
    "$command")
      path_folder=
      return 0
      ;;
    esac
    [ "${command%% *}" != "${path_form%% *}" ] || path_near=yes
  done << EOF
$windows_path_lines
EOF
  [ "$path_near" = no ] || return 2
  return 1
}
# path_line: the PATH line windows_path_line has read, checked.  What cmd
# puts on PATH, it runs under Wine, outside any sandbox: one folder of
# drive C:, where the README unzips to, and no other command, is all it
# may hold.  A folder from elsewhere would be another than the check
# installs the program in.  What PowerShell names is one folder, in
# quotes of its own.
path_line() {
  case $path_shell:$path_folder in
  cmd:*['&|<>^%"();']*)
    bad "cmd: puts more than a folder on PATH: $path_folder"
    return
    ;;
  cmd:*..* | cmd:[!Cc]* | cmd:?[!:]* | cmd:??[!\\]*)
    bad "cmd: not a folder of drive C:, named from its top: $path_folder"
    return
    ;;
  ps:*\'*)
    bad "PowerShell: names more than a folder: $path_folder"
    return
    ;;
  esac
  case $path_does in
  puts)
    folder "$path_folder"
    path_folders="$path_folders $path_folder"
    if [ "$path_shell" = ps ]; then
      echo "  PowerShell, not run: puts the ZIP's folder on PATH"
    elif [ -n "$cmd_runner" ]; then
      on_path "$path_folder"
    else
      echo "  cmd, not run outside the Windows build: puts the ZIP's folder on PATH"
    fi
    ;;
  names)
    case " $path_folders " in
    *" $path_folder "*)
      folder_taken=$path_folder
      echo "  PowerShell, not run: the folder a step above put on PATH"
      ;;
    *) bad "$path_folder is no folder the steps above put on PATH" ;;
    esac
    ;;
  drops)
    if [ -z "$folder_taken" ]; then
      bad "\$folder is set by no step above"
    else
      path_without=$folder_taken
      printf '%s\n' "  PowerShell, not run: the user's PATH without \$folder, $folder_taken"
    fi
    ;;
  sets)
    if [ -z "$path_without" ]; then
      bad "\$path is worked out by no step above"
    else
      echo "  PowerShell, not run: sets the user's PATH to \$path, without $path_without"
    fi
    ;;
  esac
}

# What the check reads: the document, or its section.
checked=0 examples=0 read_from=$document
[ -z "$section" ] || read_from="$document, section \"$section\""
extract "$document" "$section" "$inline" > "$own/commands"
if [ $? -eq 3 ]; then
  echo "$document: has no section \"$section\" (a heading of that title): nothing to check"
  exit 1
fi
kept_so "$document: the commands write in $scratch alone, but for check/"
system=
user_id
if [ "$confine" = words ] && [ "$uid" -eq 0 ]; then
  system=$scratch/system
  mkdir "$system" || exit 1
fi
stand_ins=
path_folders='' folder_taken='' path_without=''
while IFS='	' read -r line kind shown; do
  case $kind in
  fault)
    bad "$shown"
    continue
    ;;
  example)
    # An example is figures.sh's to run, where it checks DOCUMENT.
    examples=$((examples + 1))
    [ "$examples_checked" = yes ] ||
      bad "an example, which no check takes: figures.sh checks no example of $document"
    continue
    ;;
  esac
  command=$(printf '%s\n' "$shown" |
    sed -e "s/@PROJECT_VERSION@/$version/g" -e "s/<version>/$version/g" \
        -e "s/\\bVERSION\\b/$next_version/g")
  printf '%s:%s: %s\n' "$document" "$line" "$command"
  case $command in
  rem\ * | '#'*)
    echo "  a comment"
    continue
    ;;
  cmake\ * | ctest\ * | sudo\ cmake\ * | sudo\ [A-Z_]*=*\ cmake\ *)
    # Each ctest of the line lists tests (-N) or runs them, as a workflow
    # does.
    words_of ctest > "$own/words"
    listings=0 runs=no
    case $command in *--workflow*) runs=yes ;; esac
    set -f
    while read -r words; do
      # shellcheck disable=SC2086 # one simple command's words
      known ctest $words
      case " $words " in
      *" -N "* | *" --show-only "* | *" --show-only=human "*) listings=$((listings + 1)) ;;
      *) runs=yes ;;
      esac
    done < "$own/words"
    set +f
    if run "$scratch/source"; then
      # A listing passes either way: what it lists tells.
      listed=0
      [ "$listings" -eq 0 ] || listed=$(grep -c -E '^Total Tests: [1-9]' "$own/out")
      if [ "$listed" -lt "$listings" ]; then
        bad "lists no test, where its selection should list some:"
        sed 's/^/  /' "$own/out"
      else
        echo "  ran, against the stand-in project"
      fi
    fi
    # A command refused by its words (run's $outside) does not run again
    # either.
    [ -n "$outside" ] || stand_ins="$stand_ins$line	$runs	$command
"
    ;;
  sha256sum\ *)
    if run "$home"; then
      if ! grep -q -x -F "$tarball: OK" "$own/out"; then
        bad "does not check the tarball, $tarball:"
        sed 's/^/  /' "$own/out"
      else
        failed_before=$fail fail=0
        if ! confined cat "$home/$tarball" > "$own/tarball" ||
          ! echo changed | confined_write -a "$home/$tarball"; then
          bad "the tarball cannot be changed, to see that a changed one fails"
        elif as_shown "$home" > /dev/null 2>&1; then
          bad "passes on a changed tarball"
        fi
        confined_write "$home/$tarball" < "$own/tarball" ||
          bad "the tarball cannot be put back as it was"
        rm -f "$own/tarball"
        # What the command did again, on the changed tarball, the next
        # one's tree starts from.
        tree > "$tree_now"
        [ "$fail" -ne 0 ] ||
          echo "  ran in the download folder: the tarball is OK, and a changed one is not"
        [ "$failed_before" -eq 0 ] || fail=1
      fi
    fi
    ;;
  man\ -l\ *)
    needs man man-db
    if run "$unpacked"; then
      if grep -q '^BONUS_CALCULATOR(1)' "$own/out"; then
        echo "  ran in the unpacked folder: shows the manual page"
      else
        bad "does not show the manual page"
      fi
    fi
    ;;
  cp\ * | sudo\ cp\ *)
    run "$unpacked" && echo "  ran in the unpacked folder"
    ;;
  rm\ * | sudo\ rm\ * | tar\ *)
    run "$home" && echo "  ran in the download folder"
    ;;
  dch\ *)
    # The step follows the project's own last release, VERSION: the copy
    # of the changelog starts at its entry, so that a binNMU's or an NMU's
    # entry above it, as on Debian's build machines, is not carried into
    # the next release.
    needs dch devscripts
    copy=$scratch/source/debian/changelog
    awk -v version="$version" '
      /^[^ \t]/ && index($0, "(" version ")") { found = 1 }
      found' "$changelog" > "$own/changelog"
    # Where debian/changelog has no entry for VERSION, which
    # version.news-and-changelog fails, the copy is empty and dch fails.
    # The copy is written, and what dch made of it read, as the commands
    # see it.
    if ! confined_write "$copy" < "$own/changelog"; then
      bad "the copy of debian/changelog cannot be written in the source tree"
    elif package=$(sed -n '1s/ .*//p' "$own/changelog") && run "$scratch/source"; then
      confined cat "$copy" > "$own/changelog" 2> /dev/null || : > "$own/changelog"
      entry=$(head -n 1 "$own/changelog")
      by=$(grep -m 1 '^ -- ' "$own/changelog" | sed 's/>.*/>/')
      signer=$(grep '^ -- ' "$own/changelog" | sed -n '2s/>.*/>/p')
      want="$package ($next_version) $release_distribution; urgency=medium"
      if [ "$entry" != "$want" ]; then
        bad "writes the entry \"$entry\", not \"$want\""
      elif [ "$by" != "$signer" ]; then
        bad "signs the entry \"$by\", not as the release before: $signer"
      else
        echo "  ran on a copy of debian/changelog from the release $version on: $entry"
      fi
    fi
    ;;
  export\ MANPATH=*)
    echo "  run by manual-page.manpath, in a folder laid out as the static tarball"
    ;;
  dpkg-buildpackage\ *)
    # Debian's own build tool, which a Debian package's build has, and CI
    # installs for the release (make-release.sh --needs); where it is not
    # installed, its options go unchecked, but for CI, where a check that
    # cannot check fails, as a missing tool's skip does (needs).
    if command -v dpkg-buildpackage > /dev/null 2>&1; then
      # shellcheck disable=SC2046 # the command's words
      known dpkg-buildpackage $(words_of dpkg-buildpackage)
      echo "  not run: it builds the packages, as the release command does; its options are known"
    elif [ "${CI-}" = true ]; then
      bad "dpkg-buildpackage (dpkg-dev) is not installed, so its options go unchecked: with CI=true the check fails"
    else
      echo "  not run: it builds the packages; dpkg-buildpackage (dpkg-dev) is not installed, so its options go unchecked"
    fi
    ;;
  sudo\ apt-get\ * | sudo\ apt\ *)
    # What a document calls the release's version is, in the name of a
    # .deb, the version that dpkg-buildpackage gives the package.
    set -f
    # shellcheck disable=SC2046 # the command's words
    set -- $(printf '%s\n' "${shown#sudo }" |
      sed -e "s/@PROJECT_VERSION@/$deb_version/g" -e "s/<version>/$deb_version/g")
    set +f
    tool=$1 subcommand=$2
    shift 2
    confined "$tool" --help 2>&1 | grep -q -E "^ +$subcommand - " ||
      bad "$tool has no command $subcommand ($tool --help)"
    for word in "$@"; do
      case $word in
      -*) known "$tool" "$word" ;;
      */*.deb)
        [ "$word" = "$deb" ] || bad "$word is not the package dpkg-buildpackage writes, $deb"
        ;;
      */*)
        confined test -e "$scratch/source/$word/debian/control" || bad "$word is not the source tree"
        ;;
      *)
        # A word with no slash is a package's name to apt.
        case $subcommand:$word in
        build-dep:* | *.deb) bad "$tool takes $word for a package's name, not a path: a path to apt has a slash (./)" ;;
        esac
        ;;
      esac
    done
    echo "  not run: it needs root and the network; its names are checked"
    ;;
  mkdir\ -p\ *\ \&\&\ build/*/*)
    # The fuzzer of the fuzz preset's build, run longer by hand: one
    # command, that build's reader on DIR, its own folder, then what it
    # reads: that build's seeds, or the source tree's files.
    case $command in
    "mkdir -p DIR && "*) ;;
    *) bad "the fuzzer's own folder is made as shown: mkdir -p DIR" ;;
    esac
    fuzzing=${command#mkdir -p * && }
    case $fuzzing in
    *[\&\;\|\<\>\`\$\(\)\\]*) bad "the fuzzer's run is one command, the reader on DIR: $fuzzing" ;;
    esac
    set -f
    # shellcheck disable=SC2086 # the words of the fuzzer's run
    set -- $fuzzing
    set +f
    n=0
    for word in "$@"; do
      n=$((n + 1))
      case $n:$word in
      2:DIR) ;;
      2:*) bad "$word: the reader's first argument is DIR, its own folder" ;;
      *:DIR) bad "DIR: the reader's own folder comes first, after the reader" ;;
      *:build/*/*)
        role=seeds
        [ "$n" -gt 1 ] || role=reader
        preset=${word#build/}
        preset=${preset%%/*}
        made=${word#build/"$preset"/}
        if ! presets "$preset"; then
          bad "$word: build/$preset is the build of no configure preset"
        elif [ "$preset" != fuzz ]; then
          bad "$word: the fuzzer is built only by the fuzz preset"
        elif ! grep -q -x -F "fuzz	$role	$made" "$build/tests/commands-names.txt"; then
          bad "$word: not the $role of the fuzz build"
        fi
        ;;
      1:*) bad "$word: not the reader of the fuzz build" ;;
      *:/* | *:*..*) bad "$word: not a path below the source tree's top" ;;
      *:*/*) [ -e "$source/$word" ] || bad "$word: no such file in the source tree" ;;
      *) bad "$word: neither DIR nor a path of the build or the source tree" ;;
      esac
    done
    [ "$n" -ge 2 ] || bad "the reader's first argument is DIR, its own folder: it has none"
    echo "  not run: the fuzzer of the fuzz build; its paths are checked"
    ;;
  certutil\ -hashfile\ *\ SHA256 | Get-FileHash\ *)
    file=${command#certutil -hashfile }
    file=${file% SHA256}
    file=${file#Get-FileHash }
    [ "$file" = "$zip" ] || bad "$file is not the release's ZIP, $zip"
    echo "  Windows only, not run: works out the ZIP's sum"
    ;;
  *)
    windows_path_line
    case $? in
    0) path_line ;;
    2) bad "is no form of a PATH line that this check knows (windows_path_lines, in tests/commands.sh)" ;;
    *) bad "no check knows this command" ;;
    esac
    ;;
  esac
  checked=$((checked + 1))
done < "$own/commands"

# Once a document has removed anything, what its steps put in place must
# all be gone.
if [ "$removed_any" = 1 ]; then
  tree | comm -13 "$own/tree.before" - > "$own/left"
  while read -r path; do
    made=$(awk -F '\t' -v path="$path" '$2 == path { print $1; exit }' "$own/made")
    printf '%s: the steps for removing it leave %s, put in place by %s\n' "$document" "${path#root}" "$made"
    fail=1
  done < "$own/left"
fi

# Each command that runs tests fails where it finds none.  The commands
# run again up to the last of them, none after.
case $stand_ins in
*'	yes	'*)
  echo "again, with no test:"
  stand_in "$scratch/source" no-tests
  while IFS='	' read -r line runs command; do
    [ -n "$line" ] || continue
    as_shown "$scratch/source" > "$own/out" 2>&1
    status=$?
    [ "$runs" = yes ] || continue
    if [ "$status" -eq 0 ]; then
      bad "passes where it finds no test: $command"
    else
      printf '%s:%s: fails, as it should, with status %s: %s\n' "$document" "$line" "$status" "$command"
    fi
  done << EOF
$(printf '%s' "$stand_ins" | awk -F '\t' '{ line[NR] = $0 } $2 == "yes" { last = NR }
  END { for (i = 1; i <= last; i++) print line[i] }')
EOF
  ;;
esac
echo "$read_from: $checked commands checked; $examples examples left to figures.sh"
# A document with no command to check has lost its blocks, or is no
# document for this check.
if [ "$checked" -eq 0 ]; then
  echo "$read_from: shows no command in a block, other than examples and comments: nothing to check"
  exit 1
fi
exit $fail
