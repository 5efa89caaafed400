#!/usr/bin/env bash
# The flashlight in a real window, played with the mouse: held low on the lawn right of the bush,
# its beam shows the raccoon there while the rest of the garden stays as dark as before; moved
# along below the bush, it finds the raccoon and the next text comes onto the card while it is
# still held; let go, the light goes out and the raccoon stays in view, peeping out of the bush;
# the next arrow leads back to the board.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/story.bash"

resume_story_at 21 2100
card="880x150+212+24"
arrow="186x134+967+618"
raccoon="180x190+544+372"
simulate_page Page2100 << SCRIPT
press 850 655
wait 0.05
move 850 760
wait 0.05
move 760 760
wait 0.6
shot $tmp/ref_beam.png
move 600 760
wait 1
shot $tmp/ref_found.png
release 600 760
SCRIPT

start_app
play_to_page "$tmp/ref_entry.png" "$card" 20
snap entry

# Away from the beam, the garden shows as dark as it did before the light came on: the fence on
# the left above Dorran (who blinks), the shed and the watering can on the right.
dark_beside_the_beam() {
  local crop
  for crop in "380x110+0+310" "220x260+900+200" "120x300+1030+440"; do
    shows "$tmp/entry.png" 300 "$crop" ||
      fail "the light shows outside its beam ($(cat "$tmp/last_difference") pixels at $crop)"
  done
}

# The flashlight answers once narration A has ended: until then pressing it does nothing, and
# the child lets go and tries again. Down first, then left, short of the raccoon's spot.
light_on_the_bush() {
  mouse_stroke 850 655 850 760 10 hold
  for ((i = 1; i <= 20; i++)); do
    xdotool mousemove $((850 - 90 * i / 20)) 760
    sleep 0.01
  done
  within 2 shows "$tmp/ref_beam.png" 300 "$raccoon" && return
  xdotool mouseup 1
  return 1
}
wait_within 20 "the beam did not show the raccoon in the bush" light_on_the_bush
shows_not "$tmp/entry.png" 3000 "$raccoon" || fail "the beam shows the bush as dark as before"
dark_beside_the_beam
shows "$tmp/entry.png" 300 "$card" || fail "the raccoon was found before the flashlight met the bush"

for ((i = 1; i <= 16; i++)); do
  xdotool mousemove $((760 - 10 * i)) 760
  sleep 0.01
done
wait_within 5 "the flashlight below the bush brought no new text onto the card" \
  shows "$tmp/ref_found.png" 300 "$card"
dark_beside_the_beam

xdotool mouseup 1
sleep 1
shows_not "$tmp/entry.png" 300 "$raccoon" || fail "the raccoon went from view when the flashlight was let go"

next_arrow_to_board "$tmp/ref_found.png" "$arrow" "$tmp/ref_board.png" 21 "80x135+118+77"
echo "ok"
