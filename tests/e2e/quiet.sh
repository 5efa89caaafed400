#!/usr/bin/env bash
# Without a sound card the program says so in one line, that the game plays silently, and the
# sound libraries' own pages of noise stay off the terminal; the game itself still starts.
set -u
app="$1"
source "$(dirname "$0")/lib/display.bash"
export XDG_DATA_HOME="$tmp/data"
# A sound device that no machine has, through the library that prints the most about it.
export SDL_AUDIODRIVER=alsa AUDIODEV=no-such-sound-card

start_app --window
sleep 2
stop_app
lines=$(wc -l < "$tmp/app.log")
[ "$lines" -eq 1 ] || fail "the program printed $lines lines"
grep -q "the game plays silently" "$tmp/app.log" || fail "no line saying the game plays silently"
echo "ok: $(cat "$tmp/app.log")"
