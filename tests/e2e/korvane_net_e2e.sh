#!/usr/bin/env bash
# Two real games on one display play together: A hosts from its launcher, B
# joins it through its own, each in a run folder of its own. B's capture shows
# A's level; A's shows B's fighter, which B's keys then walk out of A's view.
set -u
korvane=$1
rundir=$2
ppmcheck=$3
work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill -9 "$p" 2>/dev/null; done
  [ -n "${KEEP_E2E:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

. "$(dirname "$0")/../support/xdrive.sh"

# A window titled $1 other than the windows listed in $2 (hidden or not).
other_window() {
  for _ in $(seq 1 150); do
    id=$(xwininfo -root -tree 2>/dev/null |
      awk -v t="\"$1\"" -v not=" $2 " 'index($0, t) && /[0-9]+x[0-9]+/ && !index(not, " " $1 " ") { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# Alt+J reaches the network choice, whose first letter picks it; Tab then
# reaches the address box.
choose() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  sleep 0.3
  xdotool key alt+j
  sleep 0.2
  xdotool key "$2"
  sleep 0.2
}

# Game $1 starts in $work/$1 and joins A through its launcher ("Rejoindre",
# A's address, GO); $2 are the launchers already open. Its pid in $joiner,
# its launcher in $launcher.
join_from_launcher() {
  (cd "$work/$1" && XDG_CONFIG_HOME="$work/config_$1" exec ./"$(basename "$korvane")") &
  joiner=$!
  pids="$pids $joiner"
  launcher=$(other_window "KORVANE : Option" "$2") || fail "no launcher for ${1^^}"
  choose "$launcher" r
  xdotool key Tab
  xdotool type "127.0.0.1:$port"
  sleep 0.2
  xdotool key alt+g
}

capture() {
  rm -f "$2"
  xdotool windowfocus --sync "$1" 2>/dev/null
  sleep 0.2
  xdotool key F4
  wait_capture "$2" || fail "no capture $2"
}

# A's match: its player and, three steps ahead of it, the one fighter a
# joining player can take; nobody else, so nothing moves unless told to.
cp -r "$rundir" "$work/a"
cat >"$work/a/Game.cfg" <<'CFG'
GameMode 1
MaxFrag 10
Regeneration 1
Description Reseau
Actors 2
X 0.00 Y -0.48 Z 1.00 Health 100.0 Kind 0 Weapon 2 Control 1 Targetable 1 Team 0
X 0.00 Y -0.48 Z 4.00 Health 100.0 Kind 0 Weapon 1 Control 2 Targetable 1 Team 1
Spawns 1
X 0.00 Y -0.50 Z 1.00 Heading 0.0
CFG
# B has the shipped match file of its own and lacks the map: it gets A's
# files under reseau/ and keeps its own.
cp -r "$rundir" "$work/b"
rm "$work/b/map/base1.map"
rm -rf "$work/b/reseau" "$work/a/reseau" "$work/a/Capture.ppm" "$work/b/Capture.ppm"
cp "$work/b/Game.cfg" "$work/own_Game.cfg"
port=$((20000 + $$ % 20000))

(cd "$work/a" && XDG_CONFIG_HOME="$work/config_a" exec ./"$(basename "$korvane")" --port "$port" >"$work/a.log") &
pida=$!
pids="$pida"
launchera=$(wait_window "KORVANE : Option") || fail "no launcher for A"
choose "$launchera" h
gamea=$(go_until "KORVANE") || { fail "A opened no game window"; exit $failures; }
# The title's right click: A waits on its level, its view the turning camera.
xdotool windowfocus --sync "$gamea" 2>/dev/null
xdotool mousemove --window "$gamea" 300 300
sleep 0.5
xdotool click 3
sleep 0.5

join_from_launcher b "$launchera"
pidb=$joiner
launcherb=$launcher
gameb=$(other_window "KORVANE" "$gamea") || { fail "B opened no game window"; exit $failures; }
# B's window aside, so each can have the pointer.
xdotool windowmove "$gameb" 896 0
xdotool windowmove "$gamea" 0 300
sleep 3

capture "$gameb" "$work/b/Capture.ppm"
capture "$gamea" "$work/a/Capture.ppm"
cp "$work/a/Capture.ppm" "$work/a_waiting.ppm"
cp "$work/b/Capture.ppm" "$work/b_joined.ppm"
"$ppmcheck" lit "$work/b_joined.ppm" 0.9 || fail "B shows no level (the title or a notice)"
"$ppmcheck" shared "$work/b_joined.ppm" "$work/a_waiting.ppm" 0.9 ||
  fail "B's view is not made of A's level's colours"
[ -s "$work/b/reseau/Game.cfg" ] || fail "B did not get A's match file"
cmp -s "$work/b/reseau/map/base1.map" "$rundir/map/base1.map" || fail "B did not get A's map"
cmp -s "$work/b/Game.cfg" "$work/own_Game.cfg" || fail "B's own match file was changed"

# A plays: from its fighter, B's stands three steps ahead.
xdotool windowfocus --sync "$gamea" 2>/dev/null
xdotool key space
sleep 1
capture "$gamea" "$work/a/Capture.ppm"
cp "$work/a/Capture.ppm" "$work/a_facing.ppm"
# B walks sideways, out of A's view.
xdotool windowfocus --sync "$gameb" 2>/dev/null
xdotool keydown r
sleep 2
xdotool keyup r
capture "$gamea" "$work/a/Capture.ppm"
cp "$work/a/Capture.ppm" "$work/a_gone.ppm"
# The middle of A's view, above the weapon in hand.
"$ppmcheck" changed "$work/a_facing.ppm" "$work/a_gone.ppm" 384 192 256 256 0.05 ||
  fail "A's view does not show B's fighter where B's keys move it"

# C finds no seat left: it says so, then ends by itself with 0.
cp -r "$rundir" "$work/c"
join_from_launcher c "$launchera $launcherb"
pidc=$joiner
other_window "KORVANE" "$gamea $gameb" >/dev/null || fail "C opened no game window"
wait_exit $pidc
code=$?
[ "$code" = 0 ] || fail "C, refused, ended with $code, not 0"
[ "$(grep -c "rejoint la partie" "$work/a.log")" = 1 ] || fail "A did not seat B alone: $(cat "$work/a.log")"

# Esc on B leaves A's match cleanly; Esc on A ends it; both end with 0.
xdotool windowfocus --sync "$gameb" 2>/dev/null
xdotool key Escape
wait_exit $pidb
code=$?
[ "$code" = 0 ] || fail "B's Esc ended with $code, not 0"
xdotool windowfocus --sync "$gamea" 2>/dev/null
xdotool key Escape
wait_exit $pida
code=$?
[ "$code" = 0 ] || fail "A's Esc ended with $code, not 0"
pids=""
grep -q "^reseau = heberger$" "$work/config_a/korvane/reglages.cfg" 2>/dev/null ||
  fail "A did not keep \"Héberger\""
grep -q "^adresse = 127.0.0.1:$port$" "$work/config_b/korvane/reglages.cfg" 2>/dev/null ||
  fail "B did not keep the address"

[ $failures = 0 ] && echo "all network end-to-end checks passed"
exit $failures
