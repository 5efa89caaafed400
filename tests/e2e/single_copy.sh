#!/usr/bin/env bash
# One copy at a time: a second start while the game runs says so, exits with status 1 and
# opens no second window; the running one, hidden, comes forward again. Once the first has
# ended, a new start runs.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
export XDG_DATA_HOME="$tmp/data"

start_app --window
first="$app_pid"
window=$(xdotool search --onlyvisible --name "Mibbet" | head -1)
xdotool windowunmap --sync "$window"

timeout 10 "$app" --window > "$tmp/second.out" 2> "$tmp/second.err"
status=$?
[ $status -eq 1 ] || fail "the second start ended with status $status: $(cat "$tmp/second.err")"
grep -q "already running" "$tmp/second.err" || fail "the second start said: $(cat "$tmp/second.err")"
[ "$(wc -l < "$tmp/second.err")" -eq 1 ] || fail "the second start said more: $(cat "$tmp/second.err")"
kill -0 "$first" 2> /dev/null || fail "the first copy ended"
timeout 5 xdotool search --sync --onlyvisible --name "Mibbet" > /dev/null || fail "the running copy did not come forward"
[ "$(xdotool search --name "Mibbet" | wc -l)" -eq 1 ] || fail "there is more than one window"

stop_app
start_app --window
stop_app
echo "ok: the second start was refused and brought the first forward"
