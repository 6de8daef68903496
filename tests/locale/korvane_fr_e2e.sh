#!/usr/bin/env bash
# The real Korvane on a French desktop: "&GO", play, a shot, the capture, Esc.
# What play does with the numbers is checked by locale_launch_test; this run
# shows the program itself starts and plays under the locale.
set -u
korvane=$1
rundir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8' ||
  { echo "FAIL: the fr_FR.UTF-8 locale is missing; scripts/setup.sh makes it"; exit 1; }
export LANG=fr_FR.UTF-8
unset LC_ALL LC_NUMERIC

window_named() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\"" 'index($0, t) && /[0-9]+x[0-9]+/ { print $1; exit }'
}
wait_window() {
  for _ in $(seq 1 150); do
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
wait_capture() {
  for _ in $(seq 1 150); do
    [ -s "$1" ] && { sleep 0.5; return 0; }
    sleep 0.2
  done
  return 1
}

cp -r "$rundir" "$work/run"
rm -f "$work/run/Capture.ppm"
(cd "$work/run" && exec ./"$(basename "$korvane")") &
pid=$!
launcher=$(wait_window "KORVANE : Option") || fail "no launcher window"
if [ -n "${launcher:-}" ]; then
  # A busy machine may drop the first key before the launcher has the focus.
  game=""
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$launcher" 2>/dev/null
    sleep 0.3
    xdotool key alt+g
    game=$(wait_window "KORVANE") && break
  done
  if [ -n "$game" ]; then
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
fi
wait_exit $pid
code=$?
[ "$code" = 0 ] || fail "Esc ended with $code, not 0"

[ $failures = 0 ] && echo "French desktop: all end-to-end checks passed"
exit $failures
