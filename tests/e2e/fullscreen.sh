#!/usr/bin/env bash
# Full screen on a screen larger than the canvas and of another shape, first on a bare X server
# (no window manager), then under one: the window covers the whole screen, the canvas is
# stretched over all of it (the main menu, scaled back, is the simulator's own picture of it),
# and a click lands on what is drawn under it. F11 gives a window of the canvas's size and takes
# it back to full screen.
set -u
app="$1"
# The simulator's picture of the main menu, which the build takes for the metainfo.
reference="$(dirname "$app")/../screenshots/main-menu.png"
screen_size=1600x1000
source "$(dirname "$0")/lib/display.bash"
export XDG_DATA_HOME="$tmp/data"
[ -f "$reference" ] || fail "no $reference"

geometry() { xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'; }
# How far a region of the screen, scaled to the canvas, is from the simulator's picture.
distance() {
  compare -metric RMSE "$tmp/canvas.png[$1]" "$reference[$1]" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}

check_fullscreen() {
  local under="$1"
  start_app
  window=$(xdotool search --onlyvisible --name "Mibbet" | head -1)
  sleep 5
  [ "$(geometry)" = "$screen_size" ] || fail "$under: the full-screen window is $(geometry) on a $screen_size screen"
  import -window root "$tmp/before.png" || fail "no screenshot"
  convert "$tmp/before.png" -resize '1152x768!' "$tmp/canvas.png"
  # The title at the top left and the cat at the bottom right: both where the canvas puts them.
  local region d
  for region in 700x330+0+0 300x300+850+460; do
    d=$(distance "$region")
    awk -v d="$d" 'BEGIN { exit !(d < 0.04) }' || fail "$under: the screen differs from the canvas at $region (RMSE $d)"
  done

  # The logo spinner at canvas (572, 105) is at (794, 137) on this screen.
  xdotool mousemove 794 137 click 1
  sleep 1
  import -window root "$tmp/after.png" || fail "no second screenshot"
  changed=$(compare -metric AE "$tmp/before.png[200x200+694+37]" "$tmp/after.png[200x200+694+37]" null: 2>&1 | cut -d' ' -f1)
  [ "${changed%.*}" -gt 300 ] 2> /dev/null || fail "$under: the click on the spinner showed no effect ($changed pixels changed)"

  xdotool key F11
  sleep 1
  [ "$(geometry)" = "1152x768" ] || fail "$under: F11 gave a window of $(geometry)"
  xdotool key F11
  sleep 1
  [ "$(geometry)" = "$screen_size" ] || fail "$under: F11 again gave $(geometry), not the whole screen"
  stop_app
  echo "ok, $under: the canvas fills $screen_size; the click on the spinner changed $changed pixels"
}

check_fullscreen "no window manager"

openbox --sm-disable > "$tmp/wm.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "the window manager did not start"
check_fullscreen "a window manager"
