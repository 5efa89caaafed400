#!/usr/bin/env bash
# The singing cattails in a real window: once the page's first narration has ended, one sweep of
# the mouse, pressed on the first cattail, moved across all eight and let go past the last,
# sounds every one of them and so brings the next text onto the card; the next arrow then leads
# back to the board.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/story.bash"

resume_story_at 20 2000
card="790x150+257+22"
arrow="174x126+973+622"
simulate_page Page2000 << SCRIPT
drag Cattail1.PlayMe 1010 400 1
wait 1
shot $tmp/ref_solved.png
SCRIPT

start_app
play_to_page "$tmp/ref_entry.png" "$card" 20
# The cattails answer once narration A has ended, which nothing on the screen shows: the child
# listens to the end. Any sweep before that would leave the cattails silent and prove nothing.
sleep "$(sound_seconds Nar_Page2000A)"
shows "$tmp/ref_entry.png" 300 "$card" || fail "the page changed its text before it was played"

# One stroke at the height where all eight cattails stand, from the first to past the last.
mouse_stroke 370 400 1040 400 67
wait_within 5 "one sweep across the eight cattails brought no new text onto the card" \
  shows "$tmp/ref_solved.png" 300 "$card"

next_arrow_to_board "$tmp/ref_solved.png" "$arrow" "$tmp/ref_board.png" 20 "90x150+156+146"
echo "ok"
