# Shell helpers of the programs' screenshot tests; sourced, not run. The caller has `set -euo pipefail`,
# sets $work to a temporary folder of its own, calls stop_private_xvfb when it ends and defines fail().

# Starts an X server of this run's own on a display number the server picks itself (-displayfd), and
# returns once it accepts clients. xvfb-run -a guesses the number from lock files and runs its command
# even when its server did not start, so a run that followed another at once could take the display
# the previous server was still giving up, and its program found no display.
start_private_xvfb() {
  local number=""
  Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    number="$(grep -x '[0-9]\+' "$work/display" 2>/dev/null || true)"
    [ -n "$number" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      cat "$work/xvfb.log" >&2
      echo "FAIL: Xvfb did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  [ -n "$number" ] || { echo "FAIL: Xvfb gave no display number in 20 s" >&2; exit 1; }
  export DISPLAY=":$number"
}

stop_private_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# Points HOME and the XDG folders into $work, cuts the session bus off (the keychain then answers
# "unavailable" at once instead of starting a keyring) and selects the X11 platform.
use_isolated_home() {
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
  export QT_QPA_PLATFORM=xcb
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
}

# Waits for a viewable window of WM class ("$2" "$3"), at least 200 pixels wide, of the process $1;
# sets $window, $width, $height, $x and $y.
wait_for_window() {
  local pid="$1" instance="$2" class="$3" candidate info geometry
  window=""
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || fail "$instance exited before showing its window"
    for candidate in $(xwininfo -root -tree 2>/dev/null | awk -v wm="(\"$instance\" \"$class\")" 'index($0, wm) {print $1}'); do
      info="$(xwininfo -id "$candidate" 2>/dev/null || true)"
      if grep -q 'Map State: IsViewable' <<<"$info" && [ "$(awk '/ Width:/ {print $2}' <<<"$info")" -ge 200 ]; then
        window="$candidate"
      fi
    done
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "no $instance window appeared"
  sleep 1.5  # let it paint
  geometry="$(xwininfo -id "$window")"
  width="$(awk '/ Width:/ {print $2}' <<<"$geometry")"
  height="$(awk '/ Height:/ {print $2}' <<<"$geometry")"
  x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")"
  y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")"
}

# Captures the window found by wait_for_window to the PNG $1.
capture_window() {
  ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size "${width}x${height}" -i "${DISPLAY}+${x},${y}" -frames:v 1 "$1" \
    || fail "ffmpeg could not capture the display"
}

# Fails unless the PNG $1 is a picture: many grey levels, and not all of them dark or all light.
check_not_blank() {
  [ -s "$1" ] || fail "no screenshot written"
  ffmpeg -loglevel error -y -i "$1" -f rawvideo -pix_fmt gray "$work/gray.raw"
  python3 - "$work/gray.raw" <<'PY' || fail "the screenshot is blank"
import sys
data = open(sys.argv[1], 'rb').read()
levels = len(set(data))
bright = sum(1 for b in data if b > 128) / len(data)
print(f"screenshot: {len(data)} pixels, {levels} grey levels, {bright:.1%} bright")
sys.exit(0 if levels >= 8 and 0.001 < bright < 0.9 else 1)
PY
}

# Sends SIGTERM to $1 and expects it to end within ten seconds with status 0.
quit_cleanly() {
  local pid="$1" name="$2" status=0
  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then fail "$name did not quit on SIGTERM"; fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$name exited with status $status"
  echo "quit cleanly"
}
