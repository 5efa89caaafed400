#!/usr/bin/env bash
# The device program in a real window on a virtual X display: it starts on a fresh store, draws
# the intro and then the main menu, answers a mouse click, and ends cleanly when asked to.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"

# A fresh store: the user's data folder is a new one.
export XDG_DATA_HOME="$tmp/data"
start_app
sleep 1

# The intro lasts 3.5 s; then the main menu.
sleep 4
import -window root "$tmp/before.png" || fail "no screenshot"
colours=$(convert "$tmp/before.png" -format %k info:)
[ "$colours" -gt 500 ] || fail "the frame looks blank ($colours colours)"

# The logo spinner takes the click and its arrow turns: the picture around it changes.
spinner_x=572
spinner_y=105
xdotool mousemove "$spinner_x" "$spinner_y" click 1
sleep 1
import -window root "$tmp/after.png" || fail "no second screenshot"
crop="150x150+$((spinner_x - 75))+$((spinner_y - 75))"
changed=$(compare -metric AE "$tmp/before.png[$crop]" "$tmp/after.png[$crop]" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 300 ] 2> /dev/null || fail "the click showed no effect ($changed pixels changed)"
elsewhere=$(compare -metric AE "$tmp/before.png[200x200+0+560]" "$tmp/after.png[200x200+0+560]" null: 2>&1 | cut -d' ' -f1)
[ "${elsewhere%.*}" -lt 50 ] 2> /dev/null || fail "the picture changed away from the spinner ($elsewhere pixels)"

ls "$XDG_DATA_HOME"/*/*/MibbetDorranFile3.sqlite > /dev/null 2>&1 || fail "no store in the data folder"

stop_app
status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "ok: $changed pixels changed around the spinner"
