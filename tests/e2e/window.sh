#!/usr/bin/env bash
# The device program in a real window on a virtual X display: it starts on a fresh store, draws
# a picture, answers a mouse click, and ends cleanly when asked to.
set -u
app="$1"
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

# A display of the canvas's own size, on whichever number is free.
exec 3> "$tmp/display"
Xvfb -displayfd 3 -screen 0 1152x768x24 -nolisten tcp > "$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$tmp/display")"

# A fresh store: the user's data folder is a new one.
export XDG_DATA_HOME="$tmp/data"
"$app" > "$tmp/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
timeout 10 xdotool search --sync --onlyvisible --name "Mibbet" > /dev/null || fail "no window appeared"
sleep 1

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
import -window root "$tmp/before.png" || fail "no screenshot"
colours=$(convert "$tmp/before.png" -format %k info:)
[ "$colours" -gt 100 ] || fail "the frame looks blank ($colours colours)"
before=$(pixel "$tmp/before.png" 360 470)

# The ball takes the click, changes colour and hops.
xdotool mousemove 360 470 click 1
sleep 1.5
import -window root "$tmp/after.png" || fail "no second screenshot"
after=$(pixel "$tmp/after.png" 360 470)
[ "$before" != "$after" ] || fail "the click showed no effect (ball still $before)"

ls "$XDG_DATA_HOME"/*/*/MibbetDorranFile3.sqlite > /dev/null 2>&1 || fail "no store in the data folder"

kill -TERM "$app_pid"
for _ in $(seq 50); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2> /dev/null; then fail "the program did not end when asked"; fi
wait "$app_pid"
status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "ok: $before -> $after"
