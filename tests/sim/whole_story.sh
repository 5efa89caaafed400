#!/usr/bin/env bash
# The whole book through the simulator, from a fresh store: every spin steered, a landing on
# every square that opens a page (routes included) and every page solved by touch on the way,
# to the end of the book; then a second story, shirts kept, for the wagon square the first one
# had to pass by. Checks the screens on the way and the store at the end, and names the step
# that failed.
set -u
sim="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
store="$tmp/progress.sqlite"
script="$tmp/script.txt"
expected="$tmp/expected.txt"
: > "$script"
: > "$expected"
step="start-up"

# Lines of the script with nothing to print.
cmd() { printf '%s\n' "$@" >> "$script"; }
# A query and the pattern (a shell glob) that its one line must match, noted with the step.
check() {
  printf '%s\n' "$1" >> "$script"
  printf '%s\t%s\t%s\n' "$step" "$1" "$2" >> "$expected"
}

# Where Dorran rests on each square, as the board places him.
rest() {
  case $1 in
    1) echo "256 645" ;; 3) echo "464 686" ;; 4) echo "574 682" ;; 5) echo "670 631" ;;
    7) echo "881 661" ;; 8) echo "976 638" ;; 10) echo "933 461" ;; 11) echo "848 418" ;;
    12) echo "747 398" ;; 13) echo "707 475" ;; 14) echo "639 534" ;; 16) echo "469 503" ;;
    17) echo "427 431" ;; 18) echo "395 345" ;; 19) echo "294 289" ;; 20) echo "200 283" ;;
    21) echo "158 201" ;; 22) echo "225 121" ;; 23) echo "346 108" ;; 24) echo "451 150" ;;
    26) echo "591 242" ;; 27) echo "687 292" ;; 28) echo "770 298" ;;
  esac
}

# Each page's activity solved by touch, from the end of its narration A, as the page tests
# solve it.
solutions="$(dirname "$0")/../fixtures/page_solutions.txt"
solve() { grep "^$1 " "$solutions" | cut -d' ' -f2- >> "$script"; }

# A narrated page from its entry: narration A, the activity, narration B, the next arrow.
play_page() {
  local label="$1"
  cmd "until quiet Nar_${label}A 15" "wait 0.1"
  solve "$label"
  cmd "wait 0.6"
  check "get Text2 alpha" 1
  check "playing" "*Nar_${label}B:*"
  cmd "until quiet Nar_${label}B 15" "wait 1.2"
  check "get NextArrow y" 685
  cmd "tap NextArrow"
}

# The draw that steers a spin of the upper zone to N squares: floor(r * 7) + 1 = N.
draw() { printf '0.%03d\n' $((1000 * (2 * $1 - 1) / 14)); }

shirts=1
# One turn from the board: spin N, land on SQUARE, PAGE opens (after any route), solved, and
# the board again with Dorran resting on square ENDS.
turn() {
  local n="$1" square="$2" page="$3" ends="$4"
  step="spin $n onto square $square, page $page"
  cmd "tap Activate" "wait 0.6" "random $(draw "$n")" "swipe SpinnerSwipe 1"
  cmd "until screen Page$page 40"
  check "screen" "Page$page"
  if [ "$page" = 2 ]; then
    step="square $square: the present page"
    cmd "until quiet Nar_Page2A 10" "wait 0.1" "tap Ribbon" "wait 1"
    shirts=$((shirts + 1))
    check "store My_ShirtCount" "$shirts"
    check "store My_ShirtSelection" "$shirts"  # the new shirt is put on
    cmd "until quiet Nar_Page2B 10" "wait 1.2" "tap NextArrow"
  else
    check "store My_CurrentPage" "$page"
    check "store My_CurrentLocation" "$ends"
    step="square $square: Page$page solved"
    play_page "Page$page"
  fi
  step="square $square: the board again, Dorran on square $ends"
  cmd "until screen Page1 2" "wait 0.1"
  check "screen" "Page1"
  local at
  at=$(rest "$ends")
  check "get MapBoy x" "${at% *}"
  check "get MapBoy y" "${at#* }"
  check "store My_CurrentLocation" "$ends"
  check "store My_CurrentPage" 1
}

# The opening story from the main menu's Play, onto the board at the start square.
opening() {
  step="story $1: the opening pages"
  cmd "tap Title.PlayButton" "until screen Page5 1"
  cmd "until quiet Nar_ThisIsTheStory 10" "wait 0.1" "until quiet Nar_Page5A 10" "wait 0.1"
  cmd "tap Highlighter" "wait 0.1" "until quiet Nar_Page5B 10" "wait 1.2" "tap NextArrow"
  cmd "until screen Page6 1" "until quiet Nar_Page6A 10" "wait 0.1" "tap Butterfly1" "wait 2.9"
  cmd "until quiet Nar_Page6B 10" "wait 1.2" "tap NextArrow"
  cmd "until screen Page7 1" "until quiet Nar_Page7A 10" "wait 3.2" "tap Mibbet" "wait 3.1"
  cmd "until quiet Nar_Page7B 10" "wait 1.2" "tap NextArrow" "until screen Page1 1"
  check "screen" "Page1"
  check "store My_CurrentLocation" 0
  check "get MapBoy x" 215
}

# From the gate: the three closing pages to the end of the book and the main menu.
ending() {
  step="story $1: the gate and the closing pages"
  cmd "until screen Page3000 40"
  check "store My_CurrentLocation" 30
  cmd "until quiet Nar_Page3000A 10" "wait 0.1" "tap MibbetButton" "wait 0.1"
  cmd "until quiet Nar_Page3000B 10" "wait 1.2" "tap NextArrow" "until screen Page3100 1"
  cmd "until quiet Nar_Page3100A 10" "wait 1.5" "tap Highlighter" "wait 0.1"
  cmd "until quiet Laughter 10" "wait 0.1" "until quiet Nar_Page3100B 10" "wait 1.2"
  cmd "tap NextArrow" "until screen Page3200 1" "until quiet Nar_Page3200A 10" "wait 1.6"
  cmd "drag PullString1 576 600 0.5" "wait 0.1" "until quiet Nar_Page3200B 10" "wait 0.1"
  cmd "until quiet Nar_TheEnd 10" "wait 1.2" "tap NextArrow" "until screen MainMenu 1" "wait 1.1"
  step="story $1: the end of the book"
  check "screen" "MainMenu"
  check "store My_CurrentLocation" 0
  check "store My_CurrentPage" 0
  check "store My_LostPoster" 0
  check "store My_ShirtCount" "$shirts"
}

cmd "until screen MainMenu 6"
opening 1
# Story 1: every square but the wagon's; the bridge brings Dorran back to square 4, the alley
# and the log slide carry him past squares he lands on before or after.
turn 1 1 100 1
turn 2 3 2 3
turn 1 4 400 4
turn 1 5 500 5
turn 2 7 700 7
turn 1 8 800 8
turn 1 9 800 8      # the tractor pushes him back
turn 2 10 1000 10
turn 1 11 1100 11
turn 1 12 1200 12
step="after the poster page"
check "get Fence.Poster alpha" 1
check "store My_LostPoster" 1
turn 1 13 2 13
turn 1 14 1400 14
turn 1 15 400 4     # the broken bridge drops him back to square 4
turn 2 6 1100 11    # the alley shortcut
turn 5 16 1600 16
turn 1 17 1700 17
turn 1 18 1800 18
turn 1 19 1900 19
turn 6 25 1800 18   # the log slide back to square 18
turn 2 20 2000 20
turn 1 21 2100 21
turn 1 22 2200 22
turn 1 23 2300 23
turn 1 24 2400 24
turn 2 26 2600 26
turn 1 27 2 27
turn 1 28 2800 28
turn 1 29 2800 28   # the skateboard rolls him back
step="story 1: spin 2 onto the gate"
cmd "tap Activate" "wait 0.6" "random $(draw 2)" "swipe SpinnerSwipe 1"
ending 1

# Story 2, the shirts kept: the wagon from the start square, then on to the gate.
opening 2
check "store My_ShirtCount" "$shirts"
check "get MapBoy.MyShirt frame" "$shirts"  # the last shirt won, still worn
check "get Fence.Poster alpha" 0           # the poster is lost again in the new story
turn 2 2 500 5      # the wagon ride to square 5
turn 6 11 1100 11
turn 6 17 1700 17
turn 6 23 2300 23
step="story 2: the bonus, picked 6, onto the skateboard"
cmd "tap Activate" "wait 0.6" "random 0.99" "swipe SpinnerSwipe 1" "wait 3.2"
check "get BigSpinner.Bonus6 visible" 1
cmd "tap BigSpinner.Bonus6"
cmd "until screen Page2800 40"
check "store My_CurrentLocation" 28
step="story 2: square 29: Page2800 solved"
play_page Page2800
cmd "until screen Page1 2" "wait 0.1"
check "get MapBoy x" 770
step="story 2: spin 2 onto the gate"
cmd "tap Activate" "wait 0.6" "random $(draw 2)" "swipe SpinnerSwipe 1"
ending 2

out=$("$sim" --store "$store" --seed 3 < "$script" 2> "$tmp/err")
status=$?
mapfile -t got <<< "$out"
n=0
while IFS=$'\t' read -r at query want; do
  line="${got[$n]-<nothing>}"
  # shellcheck disable=SC2053  # the expectation is a pattern
  if [[ $line != $want ]]; then
    echo "FAIL at step \"$at\", query $((n + 1)) \"$query\":"
    echo "  printed: $line"
    echo "  expected: $want"
    exit 1
  fi
  n=$((n + 1))
done < "$expected"
[ "${#got[@]}" -eq "$n" ] || { echo "FAIL: $((${#got[@]} - n)) lines more than expected: ${got[$n]}"; exit 1; }
[ "$status" -eq 0 ] || { echo "FAIL: the simulator ended with status $status"; cat "$tmp/err"; exit 1; }

# The store on disk, as the next run would open it.
kept=$(sqlite3 "$store" "SELECT key || '=' || value FROM \"values\" ORDER BY key" | tr '\n' ' ')
[ "$kept" = "My_CurrentLocation=0 My_CurrentPage=0 My_LostPoster=0 My_ShirtCount=$shirts My_ShirtSelection=$shirts " ] ||
  { echo "FAIL: the store after the book holds $kept"; exit 1; }
echo "ok: $n checks, $shirts shirts kept"
