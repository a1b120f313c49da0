#!/usr/bin/env bash
# Runs the real loomcut on a virtual X display with its own HOME and XDG folders:
#   1. waits for its window and captures the screen to <build>/loomcut-window.png (ffmpeg x11grab),
#      which must not be blank;
#   2. expects both title templates in the temporary Movies folder, and their versions stored;
#   3. asks it to quit (SIGTERM) and expects a clean exit.
# usage: screenshot-test.sh <loomcut executable> <output folder>
set -euo pipefail

app="$1"
out="$2"

source "$(dirname "$0")/../support/x11-screenshot.sh"

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb

use_isolated_home
# The Movies folder the templates go to, named as the desktop's user folders name it.
movies="$work/movies"
printf 'XDG_VIDEOS_DIR="%s"\n' "$movies" >"$XDG_CONFIG_HOME/user-dirs.dirs"

log="$out/loomcut.log"
"$app" >"$log" 2>"$out/loomcut.err" &
pid=$!

fail() {
  echo "FAIL: $*" >&2
  echo "--- loomcut output (last lines) ---" >&2
  tail -n 40 "$log" >&2 || true
  tail -n 20 "$out/loomcut.err" >&2 || true
  exit 1
}

# 1. The window.
wait_for_window "$pid" loomcut Loomcut
png="$out/loomcut-window.png"
rm -f "$png"
capture_window "$png"
check_not_blank "$png"
echo "screenshot: $png"
grep -q "^Parent frame: (" "$log" || fail "no 'Parent frame:' line on standard output"

# 2. The templates, installed before the window showed, and their versions.
templates="$movies/Motion Templates.localized/Titles.localized/TessaloomTitles.localized"
for name in TextBackgroundBox TextEffectsTitle; do
  [ -s "$templates/$name.moti" ] || fail "$name.moti is not in $templates"
  grep -q "^${name}Version=" "$XDG_CONFIG_HOME"/*.ini || fail "no stored version of $name"
done
echo "templates: $(ls "$templates" | tr '\n' ' ')"

# 3. Quit cleanly.
quit_cleanly "$pid" loomcut
pid=""
