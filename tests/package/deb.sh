#!/usr/bin/env bash
# The .deb that `make package` makes: CPack builds it with the libraries the program links as its
# dependencies, lintian finds no error or warning in it, every path that its man page, licence
# and note for parents name is in it, no file in it holds a path of the source
# or build tree, and its contents, unpacked into an empty root with dpkg-deb -x, start the game
# full screen to the main menu under Xvfb with both trees out of its sight.
set -u
build="$1"
src="$2"
source "$src/tests/e2e/lib/display.bash"
source "$(dirname "$0")/lib/alone.bash"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/package" > "$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$tmp/cpack.log")"
deb=$(ls "$tmp"/package/mibbet-dorran_*.deb 2> /dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb: $(tail -5 "$tmp/cpack.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 librsvg2-2 libcairo2 libpangocairo-1.0-0 libsqlite3-0 fonts-sil-andika; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "the package does not depend on $lib: $depends"
done

lintian --fail-on error,warning "$deb" > "$tmp/lintian.log" 2>&1 || fail "lintian: $(grep -v 'root privileges' "$tmp/lintian.log")"

root="$tmp/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
[ -x "$root/usr/bin/mibbet-dorran" ] || fail "no usr/bin/mibbet-dorran in the package"
named_paths_installed "$root" "$root/usr/share"
no_build_paths_in "$root"
reaches_main_menu "$root/usr/bin/mibbet-dorran"
echo "ok: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB), lintian clean, the main menu from its contents alone"
