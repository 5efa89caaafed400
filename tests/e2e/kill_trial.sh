#!/usr/bin/env bash
# The real program killed at random moments: while it starts, during the intro, and while a
# child picks shirt after shirt in the wardrobe. Just before each kill the program is stopped and
# the store read, which gives the values it had acknowledged; after the kill the file passes
# SQLite's integrity check, holds every key in its range, and holds exactly those values, and the
# next start resumes them without setting anything aside. KILL_ROUNDS sets the number of kills,
# KILL_SEED replays a trial.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
rounds="${KILL_ROUNDS:-24}"
seed="${KILL_SEED:-$(( $(date +%s) % 32768 ))}"
RANDOM=$seed
echo "kill trial: seed $seed, $rounds kills"

export XDG_DATA_HOME="$tmp/data"
folder="$XDG_DATA_HOME/MibbetDorran"
db="$folder/MibbetDorranFile3.sqlite"

# Every page code a store may hold.
page_codes="0 1 2 5 6 7 100 400 500 700 800 1000 1100 1200 1400 1600 1700 1800 1900 2000 2100 2200
  2300 2400 2600 2800 2900 3000 3100 3200"
page_codes=$(echo $page_codes)

values() {
  sqlite3 "$db" 'SELECT key || "=" || value FROM "values" ORDER BY key;' 2> /dev/null | tr '\n' ' '
}
in_range() {
  local key value
  for pair in $1; do
    key="${pair%%=*}" value="${pair#*=}"
    case "$key" in
      My_CurrentLocation) [ "$value" -ge 0 ] && [ "$value" -le 30 ] ;;
      My_CurrentPage) [[ " $page_codes " == *" $value "* ]] ;;
      My_ShirtCount | My_ShirtSelection) [ "$value" -ge 1 ] && [ "$value" -le 30 ] ;;
      My_LostPoster) [ "$value" -eq 0 ] || [ "$value" -eq 1 ] ;;
      *) false ;;
    esac || return 1
  done
  [ "$(echo $1 | wc -w)" -eq 5 ]
}
pause() { sleep "$(printf '0.%03d' $((RANDOM % 1000 * $1 / 1000)))"; }
click() { xdotool mousemove "$1" "$2" click 1 2> /dev/null; }

# A child who has won every shirt, so that each picker of the wardrobe writes to the store.
mkdir -p "$folder"
sqlite3 "$db" 'PRAGMA journal_mode=WAL; CREATE TABLE "values"(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
  INSERT INTO "values" VALUES ("My_CurrentLocation", 7), ("My_CurrentPage", 1), ("My_ShirtCount", 30),
    ("My_ShirtSelection", 1), ("My_LostPoster", 0);' > /dev/null || fail "could not prepare the store"
acknowledged=$(values)

for round in $(seq "$rounds"); do
  start_app
  [ "$(values)" = "$acknowledged" ] || fail "round $round: the start did not resume $acknowledged: $(values)"
  if [ $((RANDOM % 2)) -eq 0 ]; then
    # During start-up or the intro.
    sleep "$((RANDOM % 3)).$((RANDOM % 10))"
  else
    # On to the wardrobe, then shirt after shirt.
    sleep 4.2
    click 112 642
    sleep 1.2
    for _ in $(seq $((RANDOM % 7))); do
      column=$((RANDOM % 5)) row=$((RANDOM % 6))
      click $((579 + 47 + 101 * column)) $((66 + 47 + 101 * row))
      last_shirt=$((5 * row + column + 1))
      pause 200
    done
  fi
  kill -STOP "$app_pid"
  acknowledged=$(values)
  kill -KILL "$app_pid"
  wait "$app_pid" 2> /dev/null
  [ "$(sqlite3 "$db" 'PRAGMA integrity_check;')" = "ok" ] || fail "round $round: the store is damaged"
  # Stopped inside a commit, after the write reached the disk and before readers were told of it,
  # the program has the last shirt clicked on the disk without having returned from the write:
  # the kill may keep that one newer value, never lose one acknowledged.
  in_flight=$(sed "s/My_ShirtSelection=[0-9]*/My_ShirtSelection=${last_shirt:-none}/" <<< "$acknowledged")
  kept=$(values)
  [ "$kept" = "$acknowledged" ] || [ "$kept" = "$in_flight" ] ||
    fail "round $round: acknowledged $acknowledged, kept $kept"
  acknowledged=$kept
  last_shirt=
  in_range "$acknowledged" || fail "round $round: a key is missing or out of range: $acknowledged"
  ! grep -qE 'damaged|will not be kept' "$tmp/app.log" || fail "round $round: the store was not used"
  ls "$folder" | grep -q damaged && fail "round $round: a store was set aside"
done

# The last start resumes the last values acknowledged, and ends cleanly.
start_app
sleep 1
[ "$(values)" = "$acknowledged" ] || fail "the last start did not resume $acknowledged: $(values)"
stop_app || fail "the last start did not end cleanly"
echo "ok: $rounds kills, every one kept what was acknowledged ($acknowledged)"
