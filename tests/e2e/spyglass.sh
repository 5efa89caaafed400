#!/usr/bin/env bash
# The spyglass in a real window, played with the mouse: held over the meadow, its lens shows the
# second picture of the scene inside the lens and nothing of it outside; held over the tall
# grass, the lens shows the skunk and the next text comes onto the card while the spyglass is
# still held; let go, the lens view goes and the skunk stays in view in the parted grass; the
# next arrow leads back to the board.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/story.bash"

resume_story_at 16 1600
card="920x150+192+24"
arrow="172x124+974+623"
lens_over_meadow="180x180+468+230"
lens_over_grass="180x180+785+345"
simulate_page Page1600 << SCRIPT
hold Spyglass 700 450
wait 0.3
shot $tmp/ref_meadow.png
move 1017 565
wait 1
shot $tmp/ref_found.png
release 1017 565
wait 1
shot $tmp/ref_released.png
SCRIPT

# Left and right of the lens, wherever it is held, the meadow shows as it is.
nothing_beside_the_lens() {
  local crop
  for crop in "170x200+240+200" "120x110+1025+185"; do
    shows "$tmp/ref_entry.png" 300 "$crop" ||
      fail "the second picture shows outside the lens ($(cat "$tmp/last_difference") pixels at $crop)"
  done
}

start_app
play_to_page "$tmp/ref_entry.png" "$card" 20

# The spyglass answers once narration A has ended: until then pressing it does nothing, and the
# child lets go and tries again.
lens_opens() {
  mouse_stroke 481 669 700 450 20 hold
  within 2 shows "$tmp/ref_meadow.png" 300 "$lens_over_meadow" && return
  xdotool mouseup 1
  return 1
}
wait_within 20 "the lens showed nothing of the second picture over the meadow" lens_opens
shows_not "$tmp/ref_entry.png" 3000 "$lens_over_meadow" ||
  fail "the lens shows the meadow as it is, not the second picture"
nothing_beside_the_lens

# Over the tall grass, with the button still down.
for ((i = 1; i <= 20; i++)); do
  xdotool mousemove $((700 + 317 * i / 20)) $((450 + 115 * i / 20))
  sleep 0.01
done
wait_within 5 "the lens did not show the skunk in the grass" \
  shows "$tmp/ref_found.png" 300 "$lens_over_grass"
shows_not "$tmp/ref_entry.png" 3000 "$lens_over_grass" ||
  fail "the lens shows the grass as it is, without the skunk"
wait_within 5 "finding the skunk brought no new text onto the card" \
  shows "$tmp/ref_found.png" 300 "$card"
nothing_beside_the_lens

xdotool mouseup 1
wait_within 5 "the lens view stayed after the spyglass was let go" \
  shows "$tmp/ref_released.png" 300 "$lens_over_grass"
shows_not "$tmp/ref_entry.png" 3000 "$lens_over_grass" ||
  fail "the skunk went from view when the spyglass was let go"

next_arrow_to_board "$tmp/ref_found.png" "$arrow" "$tmp/ref_board.png" 16 "100x170+420+345"
echo "ok"
