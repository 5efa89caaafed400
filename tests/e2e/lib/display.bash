# Shared by the window tests: a scratch folder, a virtual X display of the canvas's size (or of
# `screen_size`, when the caller sets it) on whichever number is free, with no window manager,
# clean-up of everything started, and `fail`, which shows the program's log. The caller sets
# `app` and adds what it starts to `pids`.
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$tmp/app.log" ] && sed 's/^/  app: /' "$tmp/app.log"
  exit 1
}

exec 3> "$tmp/display"
Xvfb -displayfd 3 -screen 0 "${screen_size:-1152x768}x24" -nolisten tcp > "$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$tmp/display")"

# Every wait below is for a condition, checked again and again up to a limit far beyond what an
# idle machine needs, so that a busy one only makes the test slower.
patience=60

# Starts the program with its log in the scratch folder and waits for its window.
start_app() {
  "$app" "$@" > "$tmp/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  timeout "$patience" xdotool search --sync --onlyvisible --name "Mibbet" > /dev/null ||
    fail "no window appeared"
}

# Runs `condition` (a command) every tenth of a second until it holds; fails with `what` when
# it has not held within the patience.
wait_until() {
  local what="$1"
  shift
  local until=$((SECONDS + patience))
  until "$@"; do
    [ $SECONDS -lt $until ] || fail "$what"
    sleep 0.1
  done
}

# The screen now, in $tmp/$1.png.
screenshot() { import -window root "$tmp/$1.png" 2> /dev/null; }

# How many pixels of the region differ between two pictures, colours within 10 % counted alike.
pixels_changed() {
  local changed
  changed=$(compare -metric AE -fuzz 10% "$1[$3]" "$2[$3]" null: 2>&1 | cut -d' ' -f1)
  echo "${changed%.*}"
}

# The main menu as the program draws it, from the simulator beside the program.
menu_reference() {
  printf 'wait 5\nshot %s\n' "$tmp/menu-reference.png" | "$(dirname "$app")/mibbet-dorran-sim" > /dev/null 2>&1 ||
    fail "the simulator drew no main menu"
}
# The play button and what lies around it: the same on every main menu, whatever the store
# holds and whichever picture the menu's sign shows, and nowhere in the intro.
shows_main_menu() {
  screenshot "$1" &&
    [ "$(pixels_changed "$tmp/$1.png" "$tmp/menu-reference.png" 260x264+243+339)" -lt 500 ] 2> /dev/null
}
# Waits until the screen shows the main menu, drawn still, in $tmp/$1.png.
wait_for_main_menu() {
  [ -f "$tmp/menu-reference.png" ] || menu_reference
  wait_until "the main menu was not shown" shows_main_menu "$1"
}

# Asks the program to end as a session logout would, and waits for it.
stop_app() {
  kill -TERM "$app_pid"
  wait_until "the program did not end when asked" gone
  wait "$app_pid"
}
gone() { ! kill -0 "$app_pid" 2> /dev/null; }

# Writes the store file $1 of a story under way: Dorran on square $2, the stored page $3, $4
# shirts won, shirt $5 worn and the poster's state $6.
store_story() {
  mkdir -p "$(dirname "$1")"
  sqlite3 "$1" "CREATE TABLE \"values\"(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
    INSERT INTO \"values\" VALUES ('My_CurrentLocation', $2), ('My_CurrentPage', $3),
      ('My_ShirtCount', $4), ('My_ShirtSelection', $5), ('My_LostPoster', $6);" ||
    fail "could not prepare the store $1"
}
