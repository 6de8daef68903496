#!/usr/bin/env bash
# Drives the real game as a player would: the launcher, "&GO", the game window, keys.
set -u
korvane=$1
rundir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The player's settings of this run only, never those of whoever runs the tests.
export XDG_CONFIG_HOME="$work/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

. "$(dirname "$0")/../support/xdrive.sh"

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
  wait_capture "$work/run/Capture.ppm"
  head -c 2 "$work/run/Capture.ppm" 2>/dev/null | grep -q P6 || fail "F4 wrote no Capture.ppm"
  xdotool key Escape
else
  fail "no KORVANE game window"
fi
wait_exit $pid
code=$?
[ "$code" = 0 ] || fail "Esc ended with $code, not 0"
# "&GO" kept the launcher's choices in the player's own settings file.
grep -q "^joueurs = 1$" "$XDG_CONFIG_HOME/korvane/reglages.cfg" 2>/dev/null ||
  fail "no settings file with the last choices"

[ $failures = 0 ] && echo "all end-to-end checks passed"
exit $failures
