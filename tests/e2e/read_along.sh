#!/usr/bin/env bash
# The read-along in a real window, with real sound: on the first page the marker lies under one
# word at a time, moving along the line in reading order as the voice goes on, and is gone once
# the voice has finished.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/story.bash"

export XDG_DATA_HOME="$tmp/data"
card="940x128+182+24"  # the words, above the speaker badge
marker="#FFD881"  # the marker as it lies on the card

simulate > /dev/null << SCRIPT
until screen MainMenu 8
shot $tmp/ref_menu.png
SCRIPT

# The marker in the card now: how many of its pixels show, and the box they lie in.
marker_now() {
  snap now
  convert "$tmp/now.png" -crop "$card" +repage -fuzz 6% -fill "#00ff00" -opaque "$marker" \
    -fuzz 0 -fill black +opaque "#00ff00" -fill white -opaque "#00ff00" \
    -format "%[fx:int(mean*w*h)] %@" info: 2> /dev/null
}

start_app
wait_within 20 "the main menu did not show after the intro" \
  shows "$tmp/ref_menu.png" 500 "200x204+273+369"
xdotool mousemove 373 471 click 1

# The opening words, "This is the story of Dorran and his cat, Mibbet.", on one line: snapped
# as often as the machine can until the marker has come and gone again.
seen=0
lefts=()
end=$((SECONDS + 20))
while [ $SECONDS -lt $end ]; do
  read -r count box <<< "$(marker_now)"
  if [ "${count:-0}" -ge 500 ]; then
    seen=1
    left=$(sed 's/.*+\([0-9]*\)+[0-9]*$/\1/' <<< "$box")
    [ "${#lefts[@]}" -gt 0 ] && [ "${lefts[-1]}" = "$left" ] || lefts+=("$left")
  elif [ $seen = 1 ] && [ "${count:-0}" -lt 50 ]; then
    break  # the opening narration is over
  fi
done
[ $seen = 1 ] || fail "no word of the opening was ever lit"
[ "${#lefts[@]}" -ge 4 ] || fail "the marker lit only ${#lefts[@]} places of ten words: ${lefts[*]}"
for ((i = 1; i < ${#lefts[@]}; i++)); do
  [ "${lefts[i]}" -gt "${lefts[i - 1]}" ] ||
    fail "the marker went back along the line: ${lefts[*]}"
done

# Then the page's own words, read to their end: nothing stays lit after them.
seconds=$(sound_seconds Nar_Page5A)
sleep "$((seconds + 2))"
read -r count box <<< "$(marker_now)"
[ "${count:-0}" -lt 50 ] || fail "a word is still lit after the voice has finished ($count pixels)"
