#!/usr/bin/env bash
# The simulator's protocol end to end: a script piped in, one line out per query, one error
# line for what cannot be done, and the exit status.
set -u
sim="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A fresh run: the intro, the one frame between, then the main menu.
out=$(printf '%s\n' '# comments and blank lines are skipped' '' 'screen' 'wait 3.5' 'screen' \
  'wait 0.017' 'screen' 'wait 0.083' 'screen' 'store My_ShirtCount' 'store My_Nothing' \
  'var My_ComeBackMenu' 'get MainSlider y' 'playing' | "$sim" --seed 3)
status=$?
expected=$'Intro\nBetween\nMainMenu\nMainMenu\n1\nnone\n1\n768\nMenuSong:1.00'
[ "$out" = "$expected" ] || fail "queries printed:
$out
expected:
$expected"
[ $status -eq 0 ] || fail "exit status $status after a clean script"

out=$(printf '%s\n' 'get Nobody x' 'screen' | "$sim")
status=$?
[ $status -eq 1 ] || fail "exit status $status after an error"
[ "$(printf '%s\n' "$out" | head -1 | cut -c1-7)" = "error: " ] || fail "no error line: $out"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || fail "the run did not go on after the error: $out"

# Bounds in canvas units; what lies wholly off the screen cannot be touched.
out=$(printf '%s\n' 'wait 4' 'bounds NextArrow' 'tap NextArrow' 'screen' | "$sim")
status=$?
expected=$'974 792 172 124\nerror: NextArrow is off the canvas\nMainMenu'
[ "$out" = "$expected" ] || fail "bounds and an off-canvas tap printed:
$out"
[ $status -eq 1 ] || fail "exit status $status after an off-canvas tap"

# A finger touches what it sees: on the third opening page the text of the page's second part
# waits unseen (alpha 0) over the first one's, and takes the taps on both; the first cannot be
# touched, and nothing is pressed.
sqlite3 "$tmp/page7.sqlite" 'CREATE TABLE "values"(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
  INSERT INTO "values" VALUES ("My_CurrentLocation", 0), ("My_CurrentPage", 7), ("My_ShirtCount", 1),
    ("My_ShirtSelection", 1), ("My_LostPoster", 0);' || fail "could not prepare a store"
out=$(printf '%s\n' 'until screen MainMenu 6' 'tap Title.PlayButton' 'until screen Page7 8' \
  'until quiet Nar_Page7A 12' 'wait 0.1' 'tap Text1' 'wait 0.1' 'playing' 'tap Text2' 'wait 0.1' \
  'playing' | "$sim" --store "$tmp/page7.sqlite")
status=$?
expected=$'error: Text1 is covered by Text2\nMapLoop:1.00\nMapLoop:1.00 Nar_Page7A:1.00'
[ "$out" = "$expected" ] || fail "taps on covered and covering texts printed:
$out
expected:
$expected"
[ $status -eq 1 ] || fail "exit status $status after a tap on covered art"

# A named store is created, and kept for the next run.
printf 'wait 4\ntap Title.PlayButton\n' | "$sim" --store "$tmp/progress.sqlite" > /dev/null ||
  fail "run with --store"
[ -s "$tmp/progress.sqlite" ] || fail "the named store was not created"
[ "$(printf 'store My_CurrentPage\n' | "$sim" --store "$tmp/progress.sqlite")" = "0" ] ||
  fail "the stored page did not survive"

# Bad arguments are refused before anything runs; a store in a folder that is not there is one.
if "$sim" --seed many < /dev/null 2> /dev/null; then fail "a bad --seed was accepted"; fi
if "$sim" --seed -1 < /dev/null 2> /dev/null; then fail "a negative --seed was accepted"; fi
if "$sim" --store "$tmp/no/such/folder/progress.sqlite" < /dev/null 2> /dev/null; then
  fail "a store in a missing folder was accepted"
fi
[ ! -e "$tmp/no" ] || fail "the missing folder of a refused store was made"
echo "ok"
