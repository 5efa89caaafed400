#!/usr/bin/env bash
# A child's whole story through the simulator, with the real sounds: from a fresh store through
# the opening pages and a first spin onto a present, shirt 2 won and worn on the board, in the
# wardrobe and on the pages; a resume through the find-place screen; then, from the gate, the
# three closing pages to the end of the book and a main menu with no start-over.
set -u
sim="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
store="$tmp/progress.sqlite"
fail() { echo "FAIL: $*"; exit 1; }
# Runs a script on the kept store and checks what its queries printed.
run() {
  local name="$1" expected="$2" out
  out=$("$sim" --store "$store" --seed 5 < "$tmp/$name.txt" 2> "$tmp/$name.err") ||
    fail "$name: the simulator reported an error: $out $(cat "$tmp/$name.err")"
  [ "$out" = "$expected" ] || fail "$name printed:
$out
expected:
$expected"
}

cat > "$tmp/opening.txt" <<'SCRIPT'
until screen MainMenu 6
get StartOver visible
tap Title.PlayButton
until screen Page5 1
until quiet Nar_ThisIsTheStory 10
wait 0.1
until quiet Nar_Page5A 10
wait 0.1
tap Highlighter
wait 0.1
until quiet Nar_Page5B 10
wait 1.2
tap NextArrow
until screen Page6 1
until quiet Nar_Page6A 10
wait 0.1
tap Butterfly1
wait 2.9
until quiet Nar_Page6B 10
wait 1.2
tap NextArrow
until screen Page7 1
until quiet Nar_Page7A 10
wait 3.2
tap Mibbet
wait 3.1
until quiet Nar_Page7B 10
wait 1.2
tap NextArrow
until screen Page1 1
# The first spin: three squares, onto the first present.
tap Activate
wait 0.6
random 0.3
swipe SpinnerSwipe 1
until screen Page2 20
store My_CurrentLocation
until quiet Nar_Page2A 10
wait 0.1
tap Ribbon
wait 1
store My_ShirtCount
store My_ShirtSelection
store My_CurrentPage
until quiet Nar_Page2B 10
wait 1.2
tap NextArrow
until screen Page1 1
wait 0.1
get MapBoy.MyShirt frame
tap BackButton
until screen MainMenu 2
wait 0.1
get MyShirt frame
tap ShirtSelect
until screen Page3 1
wait 0.6
get Picker2 frame
get Picker3 frame
get MyShirt frame
get Highlight x
SCRIPT
run opening $'0\n3\n2\n2\n1\n2\n2\n2\n1\n2\n727'
grep -q "My_ShirtCount increased" "$tmp/opening.err" || fail "no trace line for the shirt won"

# The next run resumes the story through the find-place screen, onto the board.
cat > "$tmp/resume.txt" <<'SCRIPT'
until screen MainMenu 6
get StartOver visible
tap Title.PlayButton
until screen FindPlace 1
until screen Page1 10
get MapBoy x
get MapBoy.MyShirt frame
SCRIPT
run resume $'1\n464\n2'

# From the gate: the three closing pages to the end of the book.
sqlite3 "$store" "UPDATE \"values\" SET value = 30 WHERE key = 'My_CurrentLocation';
                  UPDATE \"values\" SET value = 3000 WHERE key = 'My_CurrentPage';"
cat > "$tmp/ending.txt" <<'SCRIPT'
until screen MainMenu 6
tap Title.PlayButton
until screen Page3000 10
until quiet Nar_Page3000A 10
wait 0.1
tap MibbetButton
wait 0.1
until quiet Nar_Page3000B 10
wait 1.2
tap NextArrow
until screen Page3100 1
get MyShirt frame
until quiet Nar_Page3100A 10
wait 1.5
tap Highlighter
wait 0.1
until quiet Laughter 10
wait 0.1
until quiet Nar_Page3100B 10
wait 1.2
tap NextArrow
until screen Page3200 1
until quiet Nar_Page3200A 10
wait 1.6
drag PullString1 576 600 0.5
wait 0.1
until quiet Nar_Page3200B 10
wait 0.1
until quiet Nar_TheEnd 10
wait 1.2
tap NextArrow
until screen MainMenu 1
wait 1.1
get StartOver visible
store My_CurrentPage
store My_CurrentLocation
store My_ShirtCount
playing
SCRIPT
run ending $'2\n0\n0\n0\n2\nMenuSong:1.00'
echo "ok"
