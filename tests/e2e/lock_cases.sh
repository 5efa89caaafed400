#!/usr/bin/env bash
# The one-copy lock, case by case, with the real program: whatever lies where the lock file
# should be, and whatever it holds, a start signals nobody, overwrites nothing and keeps the
# child out of nothing. A start either plays, brings the running copy forward, or, where one
# copy at a time cannot be ensured, plays on what is stored while keeping nothing, and says so
# in one line.
#
# Runs in a private process namespace (and mount namespace), so that a signal sent to a wrong
# process, a group or everyone can only reach the processes of this test. Witnesses stand in
# for a stranger's programs: `sleep`s, which a stray SIGUSR1 ends, and a shell that writes down
# every signal it is sent, as does this script itself, process 1 of the namespace.
set -u
app="$1"
if [ -z "${MD_LOCK_NAMESPACE:-}" ]; then
  export MD_LOCK_NAMESPACE=1
  private=(unshare --pid --fork --mount-proc)
  [ "$(id -u)" -eq 0 ] || private=(unshare --user --map-root-user --pid --fork --mount-proc)
  if ! "${private[@]}" true 2> /dev/null; then
    echo "skipped: no private process namespace can be made here"
    exit 77
  fi
  exec "${private[@]}" bash "$0" "$@"
fi
[ $$ -eq 1 ] || { echo "FAIL: not in a private process namespace"; exit 1; }

source "$(dirname "$0")/lib/display.bash"
export XDG_DATA_HOME="$tmp/data" SDL_AUDIODRIVER=dummy
signals="$tmp/signals"
trap 'echo "process 1 got SIGUSR1" >> "$signals"' USR1
trap 'echo "process 1 got SIGUSR2" >> "$signals"' USR2

sleep 1000 &
sleeper=$!
bash -c "for s in USR1 USR2 HUP INT TERM; do trap \"echo \\\"the listener got \$s\\\" >> '$signals'\" \$s; done
  while :; do sleep 0.1; done" &
listener=$!
pids+=($sleeper $listener)

# A first start makes the progress folder, wherever the program keeps it, and a store in it.
start_app --window
stop_app
store=$(find "$XDG_DATA_HOME" -name MibbetDorranFile3.sqlite)
[ -n "$store" ] || fail "no store was made"
folder=$(dirname "$store")
lock="$folder/MibbetDorranFile3.lock"
[ ! -e "$lock" ] || fail "the lock file stayed after a clean exit"
cp "$store" "$tmp/store.kept"

witnesses_unharmed() {
  kill -0 "$sleeper" 2> /dev/null || fail "$1: a stranger's sleep was ended"
  kill -0 "$listener" 2> /dev/null || fail "$1: a stranger's program was ended"
  sleep 0.3  # a signal sent is written down within a moment
  [ ! -s "$signals" ] || fail "$1: signals were sent: $(cat "$signals")"
}

# The second start finds the running copy: it says so in one line, ends with status 1, and
# the running copy comes forward, hidden before.
second_start_brings_forward() {
  local window
  window=$(xdotool search --onlyvisible --name "Mibbet" | head -1)
  xdotool windowunmap --sync "$window"
  timeout 20 "$app" --window > "$tmp/second.out" 2> "$tmp/second.err"
  local status=$?
  [ $status -eq 1 ] || fail "$1: the second start ended with $status: $(cat "$tmp/second.err")"
  [ "$(cat "$tmp/second.err")" = "mibbet-dorran: the game is already running; it has been brought forward" ] ||
    fail "$1: the second start said: $(cat "$tmp/second.err")"
  kill -0 "$app_pid" 2> /dev/null || fail "$1: the running copy ended"
  timeout 10 xdotool search --sync --onlyvisible --name "Mibbet" > /dev/null ||
    fail "$1: the running copy did not come forward"
}

# Whatever the lock file holds, from an earlier version or anyone else, is never read as a
# process to signal: not a living stranger, not process 1, not an id too big for one (which
# once became "everyone"), not a group.
for held in "$sleeper" "$listener" 1 0 -1 "-$listener" 4294967295 99999999999999999999 \
  " $sleeper" "garbage" "$(head -c 64 /dev/urandom | base64 -w0)"; do
  case="a lock file holding \"$held\""
  printf '%s\n' "$held" > "$lock"
  start_app --window
  [ "$(cat "$lock")" = "$held" ] || fail "$case: the lock file was written"
  second_start_brings_forward "$case"
  printf '%s\n' "$held" > "$lock"  # as a stale copy would have left it while this one ran
  second_start_brings_forward "$case, written while a copy runs"
  stop_app
  [ ! -e "$lock" ] || fail "$case: the lock file stayed after a clean exit"
  witnesses_unharmed "$case"
done

# Two starts at once: one plays, the other brings it forward.
"$app" --window > "$tmp/a.log" 2>&1 &
a=$!
"$app" --window > "$tmp/b.log" 2>&1 &
b=$!
pids+=($a $b)
timeout "$patience" xdotool search --sync --onlyvisible --name "Mibbet" > /dev/null ||
  fail "two starts at once: no window appeared"
until ! kill -0 $a 2> /dev/null || ! kill -0 $b 2> /dev/null; do sleep 0.1; done
if kill -0 $a 2> /dev/null; then app_pid=$a other=$b; else app_pid=$b other=$a; fi
wait $other
status=$?
[ $status -eq 1 ] || fail "two starts at once: the second ended with $status"
grep -q "already running" "$tmp/a.log" "$tmp/b.log" || fail "two starts at once: none said so"
[ "$(xdotool search --name "Mibbet" | wc -l)" -eq 1 ] || fail "two starts at once: two windows"
stop_app
witnesses_unharmed "two starts at once"

# Where the lock cannot be made or taken, the child plays on what is stored, which is left as
# it was, and one line says that progress will not be kept.
plays_keeping_nothing() {
  local case="$1" why="$2"
  start_app --window
  stop_app
  [ "$(wc -l < "$tmp/app.log")" -eq 1 ] || fail "$case: the program said: $(cat "$tmp/app.log")"
  grep -q "one copy of the game at a time cannot be ensured.*$why.*progress will not be kept" \
    "$tmp/app.log" || fail "$case: the program said: $(cat "$tmp/app.log")"
  cmp -s "$store" "$tmp/store.kept" || fail "$case: the store was changed"
  witnesses_unharmed "$case"
}

echo "a note of the user's" > "$tmp/note"
ln -s "$tmp/note" "$lock"
plays_keeping_nothing "a link in place of the lock file" "is a symbolic link"
[ "$(cat "$tmp/note")" = "a note of the user's" ] || fail "the note behind the link was written"
[ -L "$lock" ] || fail "the link was removed"
rm "$lock"

ln -s "$tmp/nothing-there" "$lock"
plays_keeping_nothing "a link to nowhere in place of the lock file" "is a symbolic link"
[ ! -e "$tmp/nothing-there" ] || fail "a file was made where the link points"
rm "$lock"

mkdir "$lock"
plays_keeping_nothing "a folder in place of the lock file" "a folder is in its place"
rmdir "$lock"

mkfifo "$lock"
plays_keeping_nothing "a pipe in place of the lock file" "is not a plain file"
rm "$lock"

# A program that holds the lock and does not answer: after a moment's wait, the child plays.
flock "$lock" sleep 1000 &
holder=$!
pids+=($holder)
until [ -e "$lock" ]; do sleep 0.1; done
plays_keeping_nothing "a lock held by a program that does not answer" "does not answer"
kill $holder
wait $holder 2> /dev/null
rm -f "$lock"

# A folder that cannot be written, with no lock file in it (the last copy ended cleanly).
rm -f "$store-wal" "$store-shm"
mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder" ||
  fail "the progress folder could not be made read-only"
plays_keeping_nothing "a progress folder that cannot be written" "Read-only file system"
umount "$folder"

# The same with a lock file left by a copy that was killed: it is taken, read only, and the
# store says in its own one line that progress will not be kept.
: > "$lock"
mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder" ||
  fail "the progress folder could not be made read-only"
start_app --window
second_start_brings_forward "a read-only folder with a lock file left behind"
stop_app
umount "$folder"
[ "$(wc -l < "$tmp/app.log")" -eq 1 ] && grep -q "will not be kept" "$tmp/app.log" ||
  fail "a read-only folder with a lock file: the program said: $(cat "$tmp/app.log")"
cmp -s "$store" "$tmp/store.kept" || fail "a read-only folder with a lock file: the store changed"
witnesses_unharmed "a read-only folder with a lock file left behind"

echo "ok: no start signalled, overwrote or kept the child out"
