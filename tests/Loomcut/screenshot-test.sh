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

if [ -z "${TESSALOOM_UNDER_XVFB:-}" ]; then
  export TESSALOOM_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The Movies folder the templates go to, named as the desktop's user folders name it.
movies="$work/movies"
printf 'XDG_VIDEOS_DIR="%s"\n' "$movies" >"$XDG_CONFIG_HOME/user-dirs.dirs"
# No session bus: the keychain answers "unavailable" at once instead of starting a keyring.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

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
window=""
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || fail "loomcut exited before showing its window"
  for candidate in $(xwininfo -root -tree 2>/dev/null | awk '/\("loomcut" "Loomcut"\)/ {print $1}'); do
    info="$(xwininfo -id "$candidate" 2>/dev/null || true)"
    if grep -q 'Map State: IsViewable' <<<"$info" && [ "$(awk '/ Width:/ {print $2}' <<<"$info")" -ge 200 ]; then
      window="$candidate"
    fi
  done
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no loomcut window appeared"
sleep 1.5  # let it paint

geometry="$(xwininfo -id "$window")"
width="$(awk '/ Width:/ {print $2}' <<<"$geometry")"
height="$(awk '/ Height:/ {print $2}' <<<"$geometry")"
x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")"
y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")"

png="$out/loomcut-window.png"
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
grep -q "^Parent frame: (" "$log" || fail "no 'Parent frame:' line on standard output"

# 2. The templates, installed before the window showed, and their versions.
templates="$movies/Motion Templates.localized/Titles.localized/TessaloomTitles.localized"
for name in TextBackgroundBox TextEffectsTitle; do
  [ -s "$templates/$name.moti" ] || fail "$name.moti is not in $templates"
  grep -q "^${name}Version=" "$XDG_CONFIG_HOME"/*.ini || fail "no stored version of $name"
done
echo "templates: $(ls "$templates" | tr '\n' ' ')"

# 3. Quit cleanly.
kill -TERM "$pid"
status=0
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then fail "loomcut did not quit on SIGTERM"; fi
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "loomcut exited with status $status"
echo "quit cleanly"
