# Shared by the window tests that play a story page: a store that resumes the story on a page,
# reference pictures of the same play drawn by the simulator, the mouse as a child's finger, and
# waits on what the window shows or the store holds, each with a time limit, so that a busy
# machine makes a test slower, never wrong. Source display.bash first.

sim="$(dirname "$app")/mibbet-dorran-sim"

# A story under way: Dorran on square $1, the stored page $2, one shirt won and worn. Play on
# the main menu then goes through the find-place screen straight to that page.
resume_story_at() {
  export XDG_DATA_HOME="$tmp/data"
  db="$XDG_DATA_HOME/MibbetDorran/MibbetDorranFile3.sqlite"
  store_story "$db" "$1" "$2" 1 1 0
  cp "$db" "$tmp/sim.sqlite"
}

# Runs the simulator script on standard input on a copy of the prepared store; its `shot`
# commands write the pictures the window is compared with. Prints what its queries print.
simulate() {
  "$sim" --store "$tmp/sim.sqlite" --seed 1 2> "$tmp/sim.err" ||
    fail "the simulator could not play the reference: $(cat "$tmp/sim.err")"
}

# The simulator plays page $1 as the window test will: from the main menu (its picture
# $tmp/ref_menu.png) through Play to the page (its entry, $tmp/ref_entry.png) and the end of
# narration A; then the page's own script on standard input; then to the end of narration B,
# the next arrow and the board ($tmp/ref_board.png).
simulate_page() {
  {
    printf '%s\n' "until screen MainMenu 8" "shot $tmp/ref_menu.png" "tap Title.PlayButton" \
      "until screen $1 20" "shot $tmp/ref_entry.png" "until quiet Nar_$1A 20" "wait 0.1"
    cat
    printf '%s\n' "until quiet Nar_$1B 20" "wait 1.5" "tap NextArrow" "until screen Page1 2" \
      "wait 1" "shot $tmp/ref_board.png"
  } > "$tmp/reference.txt"
  simulate > /dev/null < "$tmp/reference.txt"
}

# Runs "${@:2}" every quarter second until it succeeds, for at most $1 seconds; says whether it
# did.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.25
  done
}

# As `within`, and the test fails, saying $2, when the time is up.
wait_within() {
  local limit="$1" what="$2"
  shift 2
  within "$limit" "$@" || fail "$what (after waiting ${limit} s)"
}

# The window's picture now, as $tmp/$1.png.
snap() {
  import -window root "$tmp/$1.png" 2> /dev/null || fail "no screenshot"
}

# How many pixels of pictures $1 and $2 differ by more than a tenth, within the crop $3
# (WxH+X+Y) or over the whole picture. Edges drawn by two renderers differ by less.
differing() {
  local a="$1" b="$2"
  if [ -n "${3:-}" ]; then
    a="${a}[$3]"
    b="${b}[$3]"
  fi
  compare -fuzz 10% -metric AE "$a" "$b" null: 2>&1 | awk '{ printf "%d", $1 }'
}

# Snaps the window as $tmp/now.png and sets `d` (the caller's, local there) to how many of its
# pixels differ from picture $1 within crop $2, kept in $tmp/last_difference too.
compare_now() {
  snap now
  d=$(differing "$tmp/now.png" "$1" "${2:-}")
  echo "$d" > "$tmp/last_difference"
}

# The window shows picture $1 within crop $3: at most $2 pixels differ.
shows() {
  local d
  compare_now "$1" "${3:-}"
  [ -n "$d" ] && [ "$d" -le "$2" ]
}

# The window no longer shows picture $1 within crop $3: more than $2 pixels differ.
shows_not() {
  local d
  compare_now "$1" "${3:-}"
  [ -n "$d" ] && [ "$d" -gt "$2" ]
}

# The stored value of key $1 is $2.
stored() {
  [ "$(sqlite3 "$db" "SELECT value FROM \"values\" WHERE key = '$1';" 2> /dev/null)" = "$2" ]
}

# Waits for the main menu and presses Play; the find-place screen then opens the stored page,
# whose text card (crop $2) must come to look as in the simulator's picture $1 within $3 s, and
# stay so: while the voice reads the card, a word on it is lit.
play_to_page() {
  wait_within 20 "the main menu did not show after the intro" \
    shows "$tmp/ref_menu.png" 500 "200x204+273+369"
  xdotool mousemove 373 471 click 1
  wait_within "$3" "the stored page did not open" card_at_rest "$1" "$2"
}
card_at_rest() { shows "$1" 500 "$2" && sleep 0.5 && shows "$1" 500 "$2"; }

# The length in seconds of the sound $1, from the manifest the build writes, rounded up.
sound_seconds() {
  awk -v name="\"$1\"," '$1 == "\"name\":" && $2 == name { getline; print int($2) + 1 }' \
    "$(dirname "$app")/../generated/sounds/manifest.json"
}

# The mouse as a finger: down at ($1, $2), along a straight line in $5 steps, one every
# hundredth of a second or so, to ($3, $4), and, unless $6 is "hold", up there.
mouse_stroke() {
  local x0="$1" y0="$2" x1="$3" y1="$4" steps="$5" i
  xdotool mousemove "$x0" "$y0"
  sleep 0.05
  xdotool mousedown 1
  sleep 0.1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    sleep 0.01
  done
  sleep 0.1
  [ "${6:-}" = "hold" ] || xdotool mouseup 1
}

# With MD_E2E_KEEP naming a folder, the test leaves its pictures there to be looked at.
if [ -n "${MD_E2E_KEEP:-}" ]; then
  eval "$(declare -f cleanup | sed '1s/^cleanup/cleanup_without_keeping/')"
  cleanup() {
    mkdir -p "$MD_E2E_KEEP"
    cp "$tmp"/*.png "$MD_E2E_KEEP"/ 2> /dev/null
    cleanup_without_keeping
  }
fi

# The end of every played page: the next arrow comes once narration B is over (the arrow's
# region $2 no longer looks as in picture $1), a click on it shows the board ($3, the
# simulator's picture of it) with Dorran on square $4 inside the region $5, and the store holds
# him there. Stops the program.
next_arrow_to_board() {
  local before="$1" arrow_region="$2" board="$3" square="$4" dorran="$5"
  wait_within 15 "no next arrow after the second narration" shows_not "$before" 3000 "$arrow_region"
  xdotool mousemove 1060 685 click 1
  wait_within 10 "the board did not show after the next arrow" shows "$board" 30000
  shows "$board" 3000 "$dorran" || fail "Dorran is not on square $square of the board"
  if ! stored My_CurrentPage 1 || ! stored My_CurrentLocation "$square"; then
    fail "the store does not hold Dorran on square $square of the board"
  fi
  stop_app
}
