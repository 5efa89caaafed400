#!/usr/bin/env bash
# The wardrobe in a real window: a click on the wardrobe control opens it, a click on a shirt
# won chooses it, and the choice is in the store on the disk the moment the program is closed.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"

# A child who has won three shirts and wears the first.
export XDG_DATA_HOME="$tmp/data"
db="$XDG_DATA_HOME/MibbetDorran/MibbetDorranFile3.sqlite"
store_story "$db" 3 1 3 1 0

start_app
wait_for_main_menu menu

xdotool mousemove 112 642 click 1  # the wardrobe control
# The grid of pickers fills the right of the screen where the menu showed its own picture.
wardrobe_open() {
  screenshot wardrobe &&
    [ "$(pixels_changed "$tmp/menu.png" "$tmp/wardrobe.png" 500x600+580+60)" -gt 50000 ] 2> /dev/null
}
wait_until "the wardrobe did not open" wardrobe_open
# The third picker drawn where the simulator, on a copy of the same store, draws it.
cp "$db" "$tmp/copy.sqlite"
printf 'wait 5\ntap ShirtSelect\nwait 2\nshot %s\n' "$tmp/wardrobe-reference.png" |
  "$(dirname "$app")/mibbet-dorran-sim" --store "$tmp/copy.sqlite" > /dev/null 2>&1 ||
  fail "the simulator drew no wardrobe"
picker_in_place() {
  screenshot wardrobe &&
    [ "$(pixels_changed "$tmp/wardrobe.png" "$tmp/wardrobe-reference.png" 94x94+781+66)" -lt 100 ] 2> /dev/null
}
wait_until "the third picker was not drawn in its place" picker_in_place

xdotool mousemove 828 113 click 1  # the third picker
chosen() {
  [ "$(sqlite3 "$db" 'SELECT value FROM "values" WHERE key = "My_ShirtSelection";' 2> /dev/null)" = "3" ]
}
wait_until "the choice was not stored" chosen
stop_app
chosen || fail "the choice was not in the store once the program had ended"
echo "ok"
