#!/usr/bin/env bash
# The real Korvane on a French desktop: "&GO", play, a shot, the capture, Esc.
# What play does with the numbers is checked by locale_launch_test; this run
# shows the program itself starts and plays under the locale.
set -u
korvane=$1
rundir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The player's settings of this run only, never those of whoever runs the tests.
export XDG_CONFIG_HOME="$work/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8' ||
  { echo "FAIL: the fr_FR.UTF-8 locale is missing; scripts/setup.sh makes it"; exit 1; }
export LANG=fr_FR.UTF-8
unset LC_ALL LC_NUMERIC

. "$(dirname "$0")/../support/xdrive.sh"

cp -r "$rundir" "$work/run"
rm -f "$work/run/Capture.ppm"
(cd "$work/run" && exec ./"$(basename "$korvane")") &
pid=$!
if game=$(go_until "KORVANE"); then
  xdotool windowfocus --sync "$game" 2>/dev/null
  # The first capture tells when the launch has finished loading.
  xdotool key F4
  wait_capture "$work/run/Capture.ppm" || fail "F4 wrote no capture"
  rm -f "$work/run/Capture.ppm"
  xdotool click 3 key space
  sleep 1
  xdotool click 1
  sleep 1
  xdotool key F4
  wait_capture "$work/run/Capture.ppm" || fail "F4 wrote no capture in play"
  [ -n "$(window_named Error)" ] && fail "an Error box opened"
  head -c 2 "$work/run/Capture.ppm" 2>/dev/null | grep -q P6 || fail "the capture is no picture"
  xdotool key Escape
else
  fail "no KORVANE game window"
fi
wait_exit $pid
code=$?
[ "$code" = 0 ] || fail "Esc ended with $code, not 0"

[ $failures = 0 ] && echo "French desktop: all end-to-end checks passed"
exit $failures
