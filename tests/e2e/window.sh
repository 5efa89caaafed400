#!/usr/bin/env bash
# The device program in a real window on a virtual X display: it starts on a fresh store, draws
# the intro and then the main menu, answers a mouse click, and ends cleanly when asked to.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"

# A fresh store: the user's data folder is a new one.
export XDG_DATA_HOME="$tmp/data"
start_app

# The intro, then the main menu, drawn as the simulator draws it.
wait_for_main_menu before
colours=$(convert "$tmp/before.png" -format %k info:)
[ "$colours" -gt 500 ] || fail "the frame looks blank ($colours colours)"

# The logo spinner takes the click and its arrow turns: the picture around it changes.
spinner_x=572
spinner_y=105
crop="150x150+$((spinner_x - 75))+$((spinner_y - 75))"
xdotool mousemove "$spinner_x" "$spinner_y" click 1
spinner_turned() {
  screenshot after && changed=$(pixels_changed "$tmp/before.png" "$tmp/after.png" "$crop") &&
    [ "$changed" -gt 300 ] 2> /dev/null
}
wait_until "the click showed no effect" spinner_turned
elsewhere=$(pixels_changed "$tmp/before.png" "$tmp/after.png" 200x200+0+560)
[ "$elsewhere" -lt 50 ] 2> /dev/null || fail "the picture changed away from the spinner ($elsewhere pixels)"

store_made() { ls "$XDG_DATA_HOME"/MibbetDorran/MibbetDorranFile3.sqlite > /dev/null 2>&1; }
wait_until "no store in the data folder" store_made

stop_app
status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "ok: $changed pixels changed around the spinner"
