#!/usr/bin/env bash
# `cmake --install` into an empty prefix: the program, its data, the desktop entry, the icons,
# the metainfo, the man page and the licence in their places, each valid, every path that the
# man page, the licence and the note for parents name installed; no path of the source
# or build tree in any file; and the installed program, with both trees out of its sight, starts
# to the main menu under Xvfb.
set -u
build="$1"
src="$2"
source "$src/tests/e2e/lib/display.bash"
source "$(dirname "$0")/lib/alone.bash"
id=org.mibbetdorran.MibbetDorran
p="$tmp/prefix"

cmake --install "$build" --prefix "$p" --strip > "$tmp/install.log" 2>&1 || fail "cmake --install: $(tail -5 "$tmp/install.log")"
for f in bin/mibbet-dorran share/mibbet-dorran/assets/scenes/MainMenu.json \
  share/mibbet-dorran/assets/story/narrations.json share/mibbet-dorran/assets/art/icon/mibbet-dorran.svg \
  share/mibbet-dorran/generated/sounds/manifest.json share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/man/man6/mibbet-dorran.6.gz share/doc/mibbet-dorran/copyright \
  share/doc/mibbet-dorran/README.Debian share/doc/mibbet-dorran/changelog.gz; do
  [ -s "$p/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256 512; do
  png="$p/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format %wx%h "$png" 2>&1)" = "${size}x${size}" ] || fail "no icon of $size pixels: $png"
done
find "$p/share/mibbet-dorran" -name '*.txt' | grep -q . && fail "the voices' build notes were installed"
# The sounds ship as MP3 only, and the whole install within 20 MB (decimal), what a family's
# device keeps of the book.
wavs=$(find "$p" -name '*.wav' -o -name '*.words' | head -3)
[ -z "$wavs" ] || fail "the sounds' WAV or word files were installed: $wavs"
size=$(du -sb "$p" | cut -f1)
[ "$size" -le 20000000 ] || fail "the install takes $size bytes, over 20 MB: $(du -sb "$p"/*/* | sort -n | tail -4)"
echo "installed size: $((size / 1000)) kB"

desktop-file-validate "$p/share/applications/$id.desktop" > "$tmp/desktop.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$tmp/desktop.log")"
grep -qx "StartupWMClass=mibbet-dorran" "$p/share/applications/$id.desktop" || fail "no StartupWMClass"
appstreamcli validate-tree --no-net "$p" > "$tmp/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$tmp/appstream.log")"
grep -q "<project_license>MIT AND CC-BY-4.0</project_license>" "$p/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not name both licences"
grep -q "^License: Expat" "$p/share/doc/mibbet-dorran/copyright" &&
  grep -q "^License: CC-BY-4.0" "$p/share/doc/mibbet-dorran/copyright" || fail "the copyright file lacks a licence"
warnings=$(MANWIDTH=80 man --warnings -l "$p/share/man/man6/mibbet-dorran.6.gz" 2>&1 > /dev/null)
[ -z "$warnings" ] || fail "the man page: $warnings"

# Every screenshot the metainfo names was taken by the build, at the canvas's size.
shots=$(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$p/share/metainfo/$id.metainfo.xml")
[ -n "$shots" ] || fail "the metainfo names no screenshot"
for shot in $shots; do
  file="$build/screenshots/$shot"
  [ "$(identify -format %wx%h "$file" 2>&1)" = "1152x768" ] || fail "no screenshot $file of 1152 x 768"
  colours=$(convert "$file" -format %k info:)
  [ "$colours" -gt 500 ] || fail "the screenshot $shot looks blank ($colours colours)"
done

named_paths_installed "" "$p/share"
no_build_paths_in "$p"
reaches_main_menu "$p/bin/mibbet-dorran"
echo "ok: installed, valid, no build paths, and the main menu from $p alone"
