#!/usr/bin/env bash
# Plays the built game under a virtual display and captures the title screen,
# each level and the end of a match with the game's own F4 capture, into
# docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/screenshots"
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export ALSOFT_DRIVERS=null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$root/tests/support/xdrive.sh"

# Config.cfg with level $1 moved to the front of the list.
level_first() {
  python3 - "$1" <<'PY'
import sys
words = open("Config.cfg").read().split()
head, rows = words[:8], words[8:]
n = int(words[7], 0)
rows = [rows[i * 12:(i + 1) * 12] for i in range(n)]
k = int(sys.argv[1])
rows = [rows[k]] + rows[:k] + rows[k + 1:]
lines = [" ".join(head[i:i + 2]) for i in range(0, 8, 2)]
lines += [" ".join(r) for r in rows]
open("Config.cfg", "w").write("\n".join(lines) + "\n")
PY
}

# True once a capture no longer shows the weapon in hand (its cyan stripes in
# the lower right quarter): the end-of-match screen has replaced the view.
match_over() {
  python3 - <<'PY'
import sys
data = open("Capture.ppm", "rb").read()
magic, size, _, rgb = data.split(b"\n", 3)
w, h = map(int, size.split())
cyan = 0
for y in range(h // 2, h):
    row = y * w * 3
    for x in range(w // 2, w):
        r, g, b = rgb[row + 3 * x:row + 3 * x + 3]
        cyan += b > 200 and g > 180 and r < 120
sys.exit(0 if cyan < 50 else 1)
PY
}

capture() { # level, name, keys before the capture
  rm -rf "$work/run"
  cp -r "$root/build/run" "$work/run"
  cd "$work/run"
  level_first "$1"
  ./Korvane & pid=$!
  game=$(go_until "KORVANE")
  sleep "${SETTLE:-5}"
  xdotool windowfocus --sync "$game"
  shift; name=$1; shift
  half=--half
  for step in "$@"; do
    case $step in
      full) half= ;; # kept at full size: its texts are what it shows
      right) xdotool click 3 ;;
      wait*) sleep "${step#wait}" ;;
      untilover) # at most MATCH_WAIT seconds
        for _ in $(seq 1 $(( ${MATCH_WAIT:-900} / 10 ))); do
          sleep 9; xdotool key F4; sleep 1
          match_over && break
        done ;;
      *) xdotool key "$step" ;;
    esac
  done
  xdotool key F4; sleep 1
  python3 "$root/scripts/ppm2png.py" Capture.ppm "$out/$name.png" $half
  xdotool key Escape
  wait $pid || true
  cd "$root"
}

capture 0 title wait2
n=$(awk '{for(i=1;i<=NF;i++) w[++c]=$i} END{print w[8]+0}' "$root/build/run/Config.cfg")
for i in $(seq 0 $((n - 1))); do
  capture "$i" "level$((i + 1))" right wait1 space wait2
done
# The end of a match: the last level (the quickest, where the last bot
# standing wins) played by the bots alone, the player standing still.
capture $((n - 1)) matchover full right wait1 space untilover wait2
echo "screenshots in $out"
