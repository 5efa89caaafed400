#!/usr/bin/env bash
# Damaged data in an installed copy of the game. A missing sound and a broken one leave the book
# open: the program starts and reaches the main menu, each of those sounds is named in one line,
# and the simulator, on the same files, starts too and says the same lines. A broken drawing
# stops start-up with a message that names it, shown in a message box on the screen, and the
# simulator stops on it with the same line.
set -u
app="$1"
sim="$(dirname "$app")/mibbet-dorran-sim"
assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
generated="$(cd "$(dirname "$app")/../generated" && pwd)"
source "$(dirname "$0")/lib/display.bash"
export XDG_DATA_HOME="$tmp/data"

# An installed copy: the programs in bin/, their data in share/mibbet-dorran/ as links to the
# built files, so that one file can be damaged without touching the build.
install_copy() {
  local root="$1"
  mkdir -p "$root/bin" "$root/share/mibbet-dorran"
  cp "$app" "$sim" "$root/bin/"
  cp -rs "$assets" "$root/share/mibbet-dorran/assets"
  cp -rs "$generated" "$root/share/mibbet-dorran/generated"
}
# Replaces one linked file of an installed copy by bytes that are no sound and no drawing.
spoil() {
  rm "$1" && printf 'RIFF\x24\x00\x00\x00WAVEnot what it says' > "$1"
}
sound_lines() { grep '^mibbet-dorran: sound ' "$1" | sort; }

# A missing sound and a broken one.
sounds="$tmp/sounds"
install_copy "$sounds"
rm "$sounds/share/mibbet-dorran/generated/sounds/mp3/Chimes.mp3"
spoil "$sounds/share/mibbet-dorran/generated/sounds/mp3/MenuSong.mp3"

app="$sounds/bin/mibbet-dorran"
start_app
both_named() { [ "$(sound_lines "$tmp/app.log" | wc -l)" -ge 2 ]; }
wait_until "the two damaged sounds were not named" both_named
[ "$(sound_lines "$tmp/app.log" | wc -l)" -eq 2 ] || fail "more than the two damaged sounds were named"
grep -q 'sound Chimes: .*Chimes.mp3 cannot be loaded' "$tmp/app.log" || fail "Chimes was not named"
grep -q 'sound MenuSong: .*MenuSong.mp3 cannot be loaded' "$tmp/app.log" || fail "MenuSong was not named"
# Past the intro, still running, and drawing the menu.
wait_for_main_menu menu
kill -0 "$app_pid" 2> /dev/null || fail "the program did not keep running"
stop_app || fail "the program ended badly"

out=$(printf 'wait 4\nscreen\n' | "$sounds/bin/mibbet-dorran-sim" 2> "$tmp/sim.log")
[ "$out" = "MainMenu" ] || fail "the simulator did not reach the main menu: $out $(cat "$tmp/sim.log")"
[ "$(sound_lines "$tmp/sim.log")" = "$(sound_lines "$tmp/app.log")" ] ||
  fail "the simulator said other lines: $(cat "$tmp/sim.log")"

# A broken drawing of the main menu.
drawing="$tmp/drawing"
install_copy "$drawing"
spoil "$drawing/share/mibbet-dorran/assets/art/menu/background.svg"
app="$drawing/bin/mibbet-dorran"
"$app" > "$tmp/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
drawing_named() { grep -q '^mibbet-dorran: .*drawing .*menu/background.svg' "$tmp/app.log"; }
wait_until "the broken drawing was not named" drawing_named
# The game's window is gone by the time the line is written: what the screen shows now is the
# message box, waiting to be read.
box_shown() { screenshot box && [ "$(convert "$tmp/box.png" -format %k info:)" -gt 2 ]; }
wait_until "no message box on the screen" box_shown
kill -0 "$app_pid" 2> /dev/null || fail "the program ended before the message was read"
kill -KILL "$app_pid"  # a message box waits for its button, and SDL takes TERM as a request
wait "$app_pid" 2> /dev/null

if printf 'screen\n' | "$drawing/bin/mibbet-dorran-sim" > /dev/null 2> "$tmp/sim.log"; then
  fail "the simulator started on a broken drawing"
fi
[ "$(grep drawing "$tmp/sim.log")" = "$(grep drawing "$tmp/app.log")" ] ||
  fail "the simulator said: $(cat "$tmp/sim.log")"
echo "ok"
