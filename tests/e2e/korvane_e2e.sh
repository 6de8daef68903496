#!/usr/bin/env bash
# Drives the real game as a player would: the launcher, "&GO", the game window, keys.
set -u
korvane=$1
rundir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Id of the first mapped window whose title is exactly $1, or nothing.
window_named() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\"" 'index($0, t) && /[0-9]+x[0-9]+/ { print $1; exit }'
}

wait_window() {
  for _ in $(seq 1 "${2:-150}"); do
    id=$(window_named "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

wait_exit() {
  for _ in $(seq 1 150); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.2
  done
  kill -9 "$1" 2>/dev/null
  return 124
}

# Presses "&GO" until the window $1 opens: a busy machine may drop the first
# key before the launcher has the focus. Prints that window's id.
go_until() {
  launcher=$(wait_window "KORVANE : Option") || return 1
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$launcher" 2>/dev/null
    sleep 0.3
    xdotool key alt+g
    wait_window "$1" 50 && return 0
    [ -n "$(window_named "KORVANE : Option")" ] || break
  done
  return 1
}

# 1. No settings file: the box "Error", then exit code 1.
mkdir -p "$work/empty"
(cd "$work/empty" && exec "$korvane") &
pid=$!
if box=$(go_until "Error"); then
  xdotool windowfocus --sync "$box" 2>/dev/null
  sleep 0.3
  xdotool key Return
else
  fail "no Error box for a missing Config.cfg"
fi
wait_exit $pid
code=$?
[ "$code" = 1 ] || fail "missing Config.cfg ended with $code, not 1"

# 2. The run folder: "&GO" opens "KORVANE", F4 writes the capture, Esc ends with 0.
cp -r "$rundir" "$work/run"
rm -f "$work/run/Capture.ppm"
(cd "$work/run" && exec ./"$(basename "$korvane")") &
pid=$!
if game=$(go_until "KORVANE"); then
  xdotool windowfocus --sync "$game" 2>/dev/null
  xdotool key F4
  # The key waits in the queue while the launch still loads the pack.
  for _ in $(seq 1 150); do
    [ -s "$work/run/Capture.ppm" ] && break
    sleep 0.2
  done
  sleep 0.5
  head -c 2 "$work/run/Capture.ppm" 2>/dev/null | grep -q P6 || fail "F4 wrote no Capture.ppm"
  xdotool key Escape
else
  fail "no KORVANE game window"
fi
wait_exit $pid
code=$?
[ "$code" = 0 ] || fail "Esc ended with $code, not 0"

[ $failures = 0 ] && echo "all end-to-end checks passed"
exit $failures
