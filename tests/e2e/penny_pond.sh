#!/usr/bin/env bash
# The wishing pond in a real window, played with the mouse: Play resumes the story on the pond
# page, each penny dragged into the water sinks there, the second one brings the next text onto
# the card, and the next arrow then leads back to the board with Dorran on his square.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/story.bash"

resume_story_at 5 500
card="760x160+272+17"
arrow="184x132+968+619"
penny1_home="100x100+784+593"
penny1_in_water="100x80+560+540"
penny2_home="100x100+835+517"
penny2_in_water="100x80+410+665"
simulate_page Page500 << SCRIPT
drag Penny1 608 578
wait 1.5
shot $tmp/ref_one_penny.png
drag Penny2 458 702
wait 1.5
shot $tmp/ref_solved.png
SCRIPT

start_app
play_to_page "$tmp/ref_entry.png" "$card" 20

# The pennies answer once narration A has ended: until then a drag moves nothing, and the child
# tries again.
penny_sank() {
  shows "$tmp/$1" 300 "$2" && shows "$tmp/$1" 300 "$3"
}
first_penny_sinks() {
  mouse_stroke 834 643 608 578 25
  within 3 penny_sank ref_one_penny.png "$penny1_home" "$penny1_in_water"
}
wait_within 20 "the first penny did not sink into the lower pond" first_penny_sinks
shows "$tmp/ref_entry.png" 300 "$card" || fail "one penny alone changed the text on the card"

mouse_stroke 885 567 458 702 25
wait_within 5 "the second penny did not sink" \
  penny_sank ref_solved.png "$penny2_home" "$penny2_in_water"
wait_within 5 "the second penny brought no new text onto the card" \
  shows "$tmp/ref_solved.png" 300 "$card"

next_arrow_to_board "$tmp/ref_solved.png" "$arrow" "$tmp/ref_board.png" 5 "100x170+620+475"
echo "ok"
