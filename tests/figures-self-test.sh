#!/bin/sh
# The check of the documents, figures.sh, held to fixtures of its own.
# Each fixture in DIR passes as it stands.  Each edit of
# DIR/fixture-edits.txt, made alone in a copy of its fixture, fails with
# the message it names, at a line, or passes where it is an edit of
# layout or wording.  The fixtures have a schedule of their own,
# DIR/schedule.txt, and a stand-in for the program, DIR/bonus.awk, so
# that a change to the program's schedule leaves them be.
#
#   figures-self-test.sh DIR [PART/PARTS]
#
# With PART/PARTS, only every PARTS-th of these runs, from the PART-th on,
# the fixtures as they stand first: the parts can run side by side.

set -u
here=${0%/*}
# shellcheck source=tests/lib.sh
. "$here/lib.sh"
[ $# -ge 1 ] && [ $# -le 2 ] || usage
dir=$1
operands "$dir"
directories "$dir"
files "$dir/fixture-edits.txt" "$dir/schedule.txt" "$dir/bonus.awk" "$dir/fixture-not-figures.txt"
part_of "${2:-1/1}"
temporary_dir
failed=0 ran=0

# check FIXTURE: the check run on FIXTURE in the scratch copy, which holds
# the fixtures' list of no figures; what it says is in $tmp/said.
check() {
  document=$1
  shift
  (cd "$tmp/copy" && sh "$here/figures.sh" -l fixture-not-figures.txt -d "$fixtures" -s "$dir/schedule.txt" "$document" \
    "$tmp/stand-in") > "$tmp/said" 2>&1
}
# The check runs in the scratch copy: every path from here.
case $here in /*) ;; *) here=$PWD/$here ;; esac
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac

write_command "$tmp/stand-in" awk -v schedule="$dir/schedule.txt" -f "$dir/bonus.awk" || exit 1
mkdir "$tmp/copy"
cp "$dir"/good.* "$dir/fixture-not-figures.txt" "$tmp/copy/"
fixtures=$(cd "$dir" && echo good.*)
# mine: this part's run, counted in $job.
job=0
mine() {
  job=$((job + 1))
  in_part "$job"
}
for fixture in "$tmp"/copy/good.*; do
  mine || continue
  fixture=${fixture##*/}
  ran=$((ran + 1))
  if ! check "$fixture"; then
    echo "$dir/$fixture: fails as it stands:"
    sed 's/^/    /' "$tmp/said"
    failed=$((failed + 1))
  fi
done

at=0
while IFS= read -r entry; do
  at=$((at + 1))
  case $entry in '#'* | '') continue ;; esac
  mine || continue
  where="$dir/fixture-edits.txt:$at"
  fixture=${entry%% ~ *} rest=${entry#* ~ }
  from=${rest%% ~ *} rest=${rest#* ~ }
  to=${rest%% ~ *} message=${rest#* ~ }
  if [ "$rest" = "$entry" ] || [ ! -e "$dir/$fixture" ] || [ -z "$from" ] || [ -z "$message" ]; then
    echo "$where: a line is FIXTURE ~ FROM ~ TO ~ MESSAGE, FIXTURE a file beside it"
    failed=$((failed + 1))
    continue
  fi
  ran=$((ran + 1))
  # The first FROM made TO, literally, "\n" being a line end.
  if ! FROM=$from TO=$to awk '
    { text = text $0 "\n" }
    END {
      from = ENVIRON["FROM"]; to = ENVIRON["TO"]
      gsub(/\\n/, "\n", from); gsub(/\\n/, "\n", to)
      at = index(text, from)
      if (!at) exit 1
      printf "%s", substr(text, 1, at - 1) to substr(text, at + length(from))
    }' "$dir/$fixture" > "$tmp/copy/$fixture.new"; then
    echo "$where: $fixture has no \"$from\""
    failed=$((failed + 1))
    continue
  fi
  cp "$tmp/copy/$fixture" "$tmp/copy/$fixture.was"
  mv "$tmp/copy/$fixture.new" "$tmp/copy/$fixture"
  # An edit of the list is checked on the markdown fixture.
  case $fixture in good.*) checked=$fixture ;; *) checked=good.md ;; esac
  check "$checked"
  status=$?
  mv "$tmp/copy/$fixture.was" "$tmp/copy/$fixture"
  if [ "$message" = passes ]; then
    [ "$status" -eq 0 ] && continue
    echo "$where: the check fails on this edit, which is right:"
  elif [ "$status" -eq 0 ]; then
    echo "$where: the check passes this edit, which should fail with \"$message\""
  elif grep -F -- "$message" "$tmp/said" | grep -q ':[0-9][0-9]*: '; then
    continue
  else
    echo "$where: the check fails, but not with \"$message\" at a line:"
  fi
  sed 's/^/    /' "$tmp/said"
  failed=$((failed + 1))
done < "$dir/fixture-edits.txt"

echo "$ran fixtures and edits, $failed wrong"
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
