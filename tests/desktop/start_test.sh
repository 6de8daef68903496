#!/usr/bin/env bash
# The start command: the player's folder is made once from the installed files,
# edits survive later starts, links follow the installed game, the program runs
# from that folder. Run against a fake installed tree and a fake program.
set -u
template=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# An installed tree with awkward names, and a program that reports where it ran.
data="$work/installed tree/share"
mkdir -p "$data/map" "$data/Textures" "$data/Sounds"
echo "speed 1" >"$data/Config.cfg"
echo "match" >"$data/Game.cfg"
echo 'odd' >"$data/odd \$(touch pwned) 'name'.cfg"
echo "map one" >"$data/map/base1.map"
echo "wall" >"$data/Textures/wall01.bmp"
echo "pic" >"$data/BG.bmp"
program="$work/installed tree/lib/Korvane"
mkdir -p "${program%/*}"
cat >"$program" <<'PROG'
#!/bin/sh
pwd >"$REPORT"
printf '%s\n' "$@" >>"$REPORT"
PROG
chmod +x "$program"
sed -e "s|@START_COMMAND@|korvane|" -e "s|@START_PROGRAM@|Korvane|" \
  -e "s|@START_DATA_DIR@|$data|" -e "s|@START_PROGRAM_PATH@|$program|" "$template" >"$work/korvane"
chmod +x "$work/korvane"
export REPORT="$work/report"

start() { (cd "$work" && env "$@" "$work/korvane" --arg "two words") }

# 1. First start: copies, links, runs in the folder, passes the arguments on.
start -u XDG_DATA_HOME HOME="$work/home" || fail "first start failed"
user="$work/home/.local/share/korvane"
[ "$(sed -n 1p "$REPORT")" = "$user" ] || fail "the program ran in $(sed -n 1p "$REPORT"), not $user"
[ "$(sed -n 3p "$REPORT")" = "two words" ] || fail "the arguments were not passed on"
for f in Config.cfg Game.cfg "odd \$(touch pwned) 'name'.cfg" map/base1.map; do
  [ -f "$user/$f" ] && [ ! -L "$user/$f" ] || fail "$f was not copied"
done
for f in Textures Sounds BG.bmp; do
  [ "$(readlink "$user/$f")" = "$data/$f" ] || fail "$f is not linked to the installed tree"
done
[ ! -e "$work/pwned" ] && [ ! -e "$user/pwned" ] || fail "a file name was run as a command"
ls "$user" | grep -q '\.new\.' && fail "a temporary copy was left behind"

# 2. Later start: the player's edits and own files stay, new installed files
# arrive, a removed link comes back.
echo "speed 2" >"$user/Config.cfg"
echo "my map" >"$user/map/base1.map"
rm "$user/Textures"
rm "$user/Sounds" && mkdir "$user/Sounds" && echo mine >"$user/Sounds/own.wav"
echo "map two" >"$data/map/base2.map"
start -u XDG_DATA_HOME HOME="$work/home" || fail "second start failed"
[ "$(cat "$user/Config.cfg")" = "speed 2" ] || fail "the edited Config.cfg was overwritten"
[ "$(cat "$user/map/base1.map")" = "my map" ] || fail "the edited map was overwritten"
[ "$(cat "$user/map/base2.map" 2>/dev/null)" = "map two" ] || fail "a newly installed map was not copied"
[ -L "$user/Textures" ] || fail "the removed Textures link was not made again"
[ -f "$user/Sounds/own.wav" ] || fail "the player's own Sounds folder was replaced"

# 3. A link to an old install is pointed at the current one.
ln -sfn "$work/gone" "$user/BG.bmp"
start -u XDG_DATA_HOME HOME="$work/home" || fail "third start failed"
[ "$(readlink "$user/BG.bmp")" = "$data/BG.bmp" ] || fail "a stale link was kept"

# 4. XDG_DATA_HOME is used when absolute, ignored when relative.
start XDG_DATA_HOME="$work/xdg data" HOME="$work/home2" || fail "start with XDG_DATA_HOME failed"
[ -f "$work/xdg data/korvane/Config.cfg" ] || fail "XDG_DATA_HOME was not used"
start XDG_DATA_HOME="relative" HOME="$work/home3" || fail "start with a relative XDG_DATA_HOME failed"
[ -f "$work/home3/.local/share/korvane/Config.cfg" ] || fail "a relative XDG_DATA_HOME was not ignored"
[ ! -e "$work/relative" ] || fail "a relative XDG_DATA_HOME was used"

# 5. Without HOME there is nowhere to go: say so, run nothing.
rm -f "$REPORT"
if start -u XDG_DATA_HOME -u HOME 2>"$work/err"; then fail "start without HOME succeeded"; fi
grep -q HOME "$work/err" || fail "no message without HOME"
[ ! -e "$REPORT" ] || fail "the program ran without a folder"

[ $failures = 0 ] && echo "all start command checks passed"
exit $failures
