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

if [ -z "${TESSALOOM_UNDER_XVFB:-}" ]; then
  export TESSALOOM_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" "$0" "$@"
fi

work="$(mktemp -d)"
first_pid=""
cleanup() {
  if [ -n "$first_pid" ] && kill -0 "$first_pid" 2>/dev/null; then kill -KILL "$first_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No session bus: the keychain answers "unavailable" at once instead of starting a keyring.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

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
window=""
for _ in $(seq 1 150); do
  kill -0 "$first_pid" 2>/dev/null || fail "tessaloom exited before showing its window"
  for candidate in $(xwininfo -root -tree 2>/dev/null | awk '/\("tessaloom" "Tessaloom"\)/ {print $1}'); do
    info="$(xwininfo -id "$candidate" 2>/dev/null || true)"
    if grep -q 'Map State: IsViewable' <<<"$info" && [ "$(awk '/ Width:/ {print $2}' <<<"$info")" -ge 200 ]; then
      window="$candidate"
    fi
  done
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no tessaloom window appeared"
sleep 1.5  # let it paint

geometry="$(xwininfo -id "$window")"
width="$(awk '/ Width:/ {print $2}' <<<"$geometry")"
height="$(awk '/ Height:/ {print $2}' <<<"$geometry")"
x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")"
y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")"
[ "$width" -ge 1110 ] && [ "$height" -ge 680 ] || fail "window is ${width}x${height}, smaller than 1110x680"

png="$out/tessaloom-window.png"
rm -f "$png"
ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size "${width}x${height}" -i "${DISPLAY}+${x},${y}" -frames:v 1 "$png" \
  || fail "ffmpeg could not capture the display"
[ -s "$png" ] || fail "no screenshot written"
# Not blank: the picture holds many grey levels, and not all of them dark or all light.
ffmpeg -loglevel error -y -i "$png" -f rawvideo -pix_fmt gray "$work/gray.raw"
python3 - "$work/gray.raw" <<'PY' || fail "the screenshot is blank"
import sys
data = open(sys.argv[1], 'rb').read()
levels = len(set(data))
bright = sum(1 for b in data if b > 128) / len(data)
print(f"screenshot: {len(data)} pixels, {levels} grey levels, {bright:.1%} bright")
sys.exit(0 if levels >= 8 and 0.001 < bright < 0.9 else 1)
PY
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
ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size "${width}x${height}" -i "${DISPLAY}+${x},${y}" -frames:v 1 \
  "$out/tessaloom-window-after-link.png" || fail "ffmpeg could not capture the display after the link"

# 3. Quit cleanly.
kill -TERM "$first_pid"
status=0
for _ in $(seq 1 100); do
  kill -0 "$first_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$first_pid" 2>/dev/null; then fail "tessaloom did not quit on SIGTERM"; fi
wait "$first_pid" || status=$?
first_pid=""
[ "$status" -eq 0 ] || fail "tessaloom exited with status $status"
echo "quit cleanly"
