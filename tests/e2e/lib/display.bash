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

# Starts the program with its log in the scratch folder and waits for its window.
start_app() {
  "$app" "$@" > "$tmp/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  timeout 10 xdotool search --sync --onlyvisible --name "Mibbet" > /dev/null || fail "no window appeared"
}

# Asks the program to end as a session logout would, and waits for it.
stop_app() {
  kill -TERM "$app_pid"
  for _ in $(seq 50); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2> /dev/null; then fail "the program did not end when asked"; fi
  wait "$app_pid"
}
