#!/usr/bin/env bash
# The device program's command line: --help and --version answer and start nothing, a word it
# does not know is refused with the usage and status 2, no display gives one line and status 1;
# --window opens a window of the canvas's size on a larger screen, with the desktop entry's
# window class and the icon.
set -u
app="$1"
screen_size=1600x1000
source "$(dirname "$0")/lib/display.bash"
export XDG_DATA_HOME="$tmp/data"

# Runs the program with a time limit; its status, output and errors land in $status, $out, $err.
run() {
  timeout 10 "$@" > "$tmp/out" 2> "$tmp/err"
  status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
}

run "$app" --help
[ $status -eq 0 ] || fail "--help ended with status $status"
[[ "$out" == "usage: mibbet-dorran"*"--window"* ]] || fail "--help printed: $out"
[ -z "$err" ] || fail "--help wrote errors: $err"

run "$app" --version
[ $status -eq 0 ] || fail "--version ended with status $status"
[[ "$out" =~ ^mibbet-dorran\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"

for wrong in --fullscreen -x extra "--window --nonsense"; do
  # shellcheck disable=SC2086  # the last case is two words
  run "$app" $wrong
  [ $status -eq 2 ] || fail "'$wrong' ended with status $status"
  [ -z "$out" ] || fail "'$wrong' wrote on standard output: $out"
  [[ "$err" == *"unknown argument"*"usage: mibbet-dorran"* ]] || fail "'$wrong' printed: $err"
done

# No display, an empty one, and one named but not there (a shell on a machine without X, where
# nothing else is set either): one line each, never a second about a message box.
absent=900
while [ -e "/tmp/.X11-unix/X$absent" ]; do absent=$((absent + 1)); done
for display in unset "" ":$absent"; do
  if [ "$display" = unset ]; then
    run env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$app"
  else
    run env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY="$display" "$app"
  fi
  [ $status -eq 1 ] || fail "with display '$display' the program ended with status $status"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "with display '$display' it printed more than one line: $err"
  [[ "$err" == "mibbet-dorran: "*display* ]] || fail "with display '$display' it printed: $err"
  [ -z "$out" ] || fail "with display '$display' it wrote on standard output: $out"
done

ls "$XDG_DATA_HOME"/*/*.sqlite > /dev/null 2>&1 && fail "the answers above opened a store"

start_app --window
window=$(xdotool search --onlyvisible --name "Mibbet" | head -1)
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "1152x768" ] || fail "--window opened a window of $geometry on a 1600x1000 screen"
xdotool search --class '^mibbet-dorran$' > /dev/null || fail "the window's class is not mibbet-dorran"
icon=$(xprop -id "$window" _NET_WM_ICON | head -c 200)
[[ "$icon" == *"Icon (128 x 128)"* ]] || fail "the window has no icon of 128 x 128: $icon"
stop_app
echo "ok: help, version, wrong words, no display, a window of $geometry with its class and icon"
