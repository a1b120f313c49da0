#!/bin/sh
# Runs a test program with a private session bus and a private, unlocked GNOME Keyring whose files
# live in a temporary home, so the real user's keyring is never touched.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -m 0700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
unset GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
dbus-run-session -- sh -c '
  printf "%s" "keyring-test-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' keyring "$@"
