#!/usr/bin/env bash
# The wardrobe in a real window: a click on the wardrobe control opens it, a click on a shirt
# won chooses it, and the choice is in the store on the disk the moment the program is closed.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"

# A child who has won three shirts and wears the first.
export XDG_DATA_HOME="$tmp/data"
folder="$XDG_DATA_HOME/MibbetDorran/MibbetDorran"
mkdir -p "$folder"
db="$folder/MibbetDorranFile3.sqlite"
sqlite3 "$db" 'CREATE TABLE "values"(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
  INSERT INTO "values" VALUES ("My_CurrentLocation", 3), ("My_CurrentPage", 1),
    ("My_ShirtCount", 3), ("My_ShirtSelection", 1), ("My_LostPoster", 0);' ||
  fail "could not prepare the store"

start_app
sleep 5  # the intro, then the main menu

import -window root "$tmp/menu.png" || fail "no screenshot"
xdotool mousemove 112 642 click 1  # the wardrobe control
sleep 1.5
import -window root "$tmp/wardrobe.png" || fail "no screenshot of the wardrobe"
# The grid of pickers fills the right of the screen where the menu showed its own picture.
changed=$(compare -metric AE "$tmp/menu.png[500x600+580+60]" "$tmp/wardrobe.png[500x600+580+60]" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 50000 ] 2> /dev/null || fail "the wardrobe did not open ($changed pixels changed)"

xdotool mousemove 828 113 click 1  # the third picker
sleep 0.3
stop_app
[ "$(sqlite3 "$db" 'SELECT value FROM "values" WHERE key = "My_ShirtSelection";')" = "3" ] ||
  fail "the choice was not stored"
echo "ok"
