#!/usr/bin/env bash
# Progress that an older version kept one folder deeper (MibbetDorran/MibbetDorran) is moved
# over at the first start, losing nothing: the story under way is found again (the main menu
# offers to start over, as only for a story under way), the store then sits in
# ~/.local/share/MibbetDorran holding every value, and the old folder is gone.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"

export XDG_DATA_HOME="$tmp/data"
old="$XDG_DATA_HOME/MibbetDorran/MibbetDorran"
new="$XDG_DATA_HOME/MibbetDorran"
store_story "$old/MibbetDorranFile3.sqlite" 12 1400 3 2 1
story="My_CurrentLocation=12,My_CurrentPage=1400,My_LostPoster=1,My_ShirtCount=3,My_ShirtSelection=2"
: > "$old/MibbetDorranFile3.lock"
values() {
  sqlite3 "$1" 'SELECT group_concat(key || "=" || value) FROM (SELECT * FROM "values" ORDER BY key);'
}

# The start-over control as the simulator draws it on the main menu of the same story.
sim="$(dirname "$app")/mibbet-dorran-sim"
cp "$old/MibbetDorranFile3.sqlite" "$tmp/copy.sqlite"
control=$(printf 'wait 5\nbounds StartOver\nshot %s\n' "$tmp/story-menu.png" |
  "$sim" --store "$tmp/copy.sqlite" 2> /dev/null | head -1) || fail "the simulator drew no main menu"
read -r x y w h <<< "$control"
crop="${w%.*}x${h%.*}+${x%.*}+${y%.*}"

start_app
wait_for_main_menu menu
[ "$(pixels_changed "$tmp/menu.png" "$tmp/story-menu.png" "$crop")" -lt 500 ] ||
  fail "the main menu does not offer to start the stored story over"
stop_app

[ -f "$new/MibbetDorranFile3.sqlite" ] || fail "no store in $new: $(ls -R "$XDG_DATA_HOME")"
[ "$(values "$new/MibbetDorranFile3.sqlite")" = "$story" ] ||
  fail "the moved store holds $(values "$new/MibbetDorranFile3.sqlite"), not $story"
[ ! -e "$old" ] || fail "the old folder is still there: $(ls -a "$old")"
echo "ok"
