#!/usr/bin/env bash
# --window on a laptop's screen of 1366 x 768 under a window manager: the window with its title
# bar and frame fits the screen whole, at the canvas's shape as large as there is room for, and
# F11 there and back gives the same window again.
set -u
app="$1"
screen_size=1366x768
source "$(dirname "$0")/lib/display.bash"
export XDG_DATA_HOME="$tmp/data"

openbox --sm-disable > "$tmp/wm.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "the window manager did not start"

# The window's place and size on the screen with its frame around it: "x y width height".
framed() {
  local info frame left right top bottom x y w h
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
  w=$(sed -n 's/.*Width: *//p' <<< "$info")
  h=$(sed -n 's/.*Height: *//p' <<< "$info")
  frame=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  read -r left right top bottom <<< "${frame:-0 0 0 0}"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)) $w $h"
}
fits() {
  local fx fy fw fh w h
  read -r fx fy fw fh w h <<< "$(framed)"
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1366 ] && [ $((fy + fh)) -le 768 ] &&
    [ $((w * 2 - h * 3)) -le 3 ] && [ $((h * 3 - w * 2)) -le 3 ] && [ "$h" -ge 700 ]
}

start_app --window
window=$(xdotool search --onlyvisible --name "Mibbet" | head -1)
wait_until "the window does not fit the screen with its frame: $(framed)" fits
first=$(framed)
xdotool key F11
sleep 1
xdotool key F11
wait_until "after F11 twice the window does not fit the screen: $(framed)" fits
[ "$(framed)" = "$first" ] || fail "F11 twice gave $(framed), not $first"
stop_app
echo "ok: the window with its frame at $first fits the $screen_size screen"
