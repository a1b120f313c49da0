#!/usr/bin/env bash
# Runs the real tessaloom on a virtual X display with its own HOME and XDG folders:
#   1. waits for its window and captures the screen to <build>/tessaloom-window.png (ffmpeg x11grab),
#      which must not be blank, and checks that the window carries the application's icon;
#   2. starts a second instance with a plugin link, which must hand it over and exit, and the first
#      instance must log the HandleDeepLink action for it;
#   3. asks the first instance to quit (SIGTERM) and expects a clean exit.
# usage: screenshot-test.sh <tessaloom executable> <output folder>
set -euo pipefail

app="$1"
out="$2"

source "$(dirname "$0")/../support/x11-screenshot.sh"

work="$(mktemp -d)"
first_pid=""
cleanup() {
  if [ -n "$first_pid" ] && kill -0 "$first_pid" 2>/dev/null; then kill -KILL "$first_pid" 2>/dev/null || true; fi
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb

use_isolated_home

log="$out/tessaloom-first.log"
"$app" >"$log" 2>"$out/tessaloom-first.err" &
first_pid=$!

fail() {
  echo "FAIL: $*" >&2
  echo "--- first instance output (last lines) ---" >&2
  tail -n 40 "$log" >&2 || true
  tail -n 20 "$out/tessaloom-first.err" >&2 || true
  exit 1
}

# 1. The window.
wait_for_window "$first_pid" tessaloom Tessaloom
[ "$width" -ge 1110 ] && [ "$height" -ge 680 ] || fail "window is ${width}x${height}, smaller than 1110x680"

png="$out/tessaloom-window.png"
rm -f "$png"
capture_window "$png"
check_not_blank "$png"
echo "screenshot: $png"
# The window carries the application's own icon (the desktop draws it in its task switcher).
icon_words="$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | wc -w)"
[ "$icon_words" -gt 100 ] || fail "the window has no icon (_NET_WM_ICON)"
echo "window icon: $icon_words words of _NET_WM_ICON"

# 2. A second launch with a plugin link hands it over and exits.
link="com.norlith.tessaloom://plugin/glitch-title-42"
timeout 20 "$app" "$link" >"$out/tessaloom-second.log" 2>&1 || fail "the second instance did not exit cleanly"
for _ in $(seq 1 50); do
  if grep -q "HandleDeepLink.*plugin/glitch-title-42" "$log"; then break; fi
  sleep 0.2
done
grep -q "HandleDeepLink.*plugin/glitch-title-42" "$log" || fail "the first instance never handled the link"
echo "link handed over: $(grep -m1 'HandleDeepLink' "$log")"
# What the link left on screen (the plugin page, or the window's alert when the backend cannot be
# reached), for a person to look at.
sleep 1.5
capture_window "$out/tessaloom-window-after-link.png"

# 3. Quit cleanly.
quit_cleanly "$first_pid" tessaloom
first_pid=""
