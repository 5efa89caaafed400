# Shared by the package tests: starts an installed program under Xvfb with the source and build
# trees out of its sight (an empty folder mounted over each, in a mount namespace of its own),
# and checks that it reaches the main menu. The caller sets `src` and `build` and has sourced
# tests/e2e/lib/display.bash.

# The simulator's picture of the main menu, taken by the build.
reference="$build/screenshots/main-menu.png"

# Writes a starter for PROGRAM that hides the trees first, and sets `app` to it.
hide_trees_from() {
  local program="$1" hidden=("$src")
  case "$build/" in "$src"/*) ;; *) hidden+=("$build") ;; esac
  local user=()
  [ "$(id -u)" -eq 0 ] || user=(--map-root-user)
  cat > "$tmp/alone" << STARTER
#!/bin/sh
exec unshare --mount --propagation private ${user[*]} sh -c '
  for dir in ${hidden[*]}; do mount -t tmpfs tmpfs "\$dir" || exit 97; done
  [ ! -e "$src/CMakeLists.txt" ] || exit 98
  exec "\$@"' alone "$program" "\$@"
STARTER
  chmod +x "$tmp/alone"
  app="$tmp/alone"
}

# How far a region of the screen is from the simulator's picture of the main menu.
menu_distance() {
  compare -metric RMSE "$tmp/screen.png[$1]" "$reference[$1]" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}

# Starts PROGRAM alone and checks that the main menu is on the screen after the intro.
reaches_main_menu() {
  [ -f "$reference" ] || fail "no $reference"
  hide_trees_from "$1"
  export XDG_DATA_HOME="$tmp/data"
  start_app
  sleep 6
  kill -0 "$app_pid" 2> /dev/null || fail "the program ended"
  import -window root "$tmp/screen.png" || fail "no screenshot"
  local region d
  for region in 700x330+0+0 300x300+850+460; do
    d=$(menu_distance "$region")
    awk -v d="$d" 'BEGIN { exit !(d < 0.04) }' || fail "no main menu at $region (RMSE $d)"
  done
  stop_app
}

# Fails when a file under DIR holds the path of the source or the build tree.
no_build_paths_in() {
  local found
  found=$(grep -rlaF -e "$src" -e "$build" "$1" | head -5)
  [ -z "$found" ] || fail "build paths in: $found"
}

# Fails unless every absolute path that the installed man page, licence file and note for parents
# name is in what is installed: each path under ROOT ($1, empty for an install under a prefix),
# the documents themselves in SHARE ($2, the installed share folder).
named_paths_installed() {
  local root="$1" share="$2" doc text paths path
  for doc in man/man6/mibbet-dorran.6.gz doc/mibbet-dorran/copyright doc/mibbet-dorran/README.Debian; do
    [ -s "$share/$doc" ] || fail "not installed: $doc"
    # The words as a reader meets them: roff's font changes and escaped hyphens undone.
    text=$(zcat -f "$share/$doc" | sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g')
    # A path begins a word or follows an opening bracket or quote; home paths (~/) and the
    # addresses of web pages are not the installation's.
    paths=$(printf '%s\n' "$text" | grep -oE '(^|[[:space:]("])/[A-Za-z0-9._+/-]+' |
      sed -e 's/^[[:space:]("]//' -e 's/[.]*$//' | sort -u)
    [ -n "$paths" ] || fail "$doc names no installed path"
    for path in $paths; do
      [ -e "$root$path" ] || fail "$doc names $path, which is not installed"
    done
  done
}
