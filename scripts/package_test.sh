#!/usr/bin/env bash
# Builds the Debian package, installs it and plays the installed game once as a
# new player would: the start command makes the player's folder, the launcher's
# "&GO" opens the game, F4 captures the title, Esc quits. Then a second start
# must keep the player's edited Config.cfg.
#
# As root, on a machine where the package is not installed yet, the package is
# installed with apt like a player would, and removed again at the end.
# Otherwise it is unpacked into a scratch root and run from there.
#
# Usage: scripts/package_test.sh [korvane_<version>_amd64.deb]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

if [ $# -ge 1 ]; then
  deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
  deb=$("$root/scripts/package.sh" | tail -n 1) || { echo "FAIL: the package was not built"; exit 1; }
fi
[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }

work=$(mktemp -d)
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ]; then
    dpkg --purge korvane >/dev/null 2>&1 || echo "could not remove the korvane package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- install ---------------------------------------------------------------
if [ "$(id -u)" = 0 ] && ! dpkg-query -W -f='${Status}' korvane 2>/dev/null | grep -q "ok installed"; then
  installed_here=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; echo "FAIL: apt could not install $deb"; exit 1; }
  prefix=/usr
  korvane=/usr/bin/korvane
  mapper=/usr/bin/korvane-mapper
else
  prefix=$work/root/usr
  dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb could not unpack $deb"; exit 1; }
  # The commands name the installed paths; point them at the scratch root.
  for c in korvane korvane-mapper; do
    sed -e "s|^data='/usr/|data='$prefix/|" -e "s|^program='/usr/|program='$prefix/|" \
      "$prefix/bin/$c" >"$work/$c" && chmod +x "$work/$c"
  done
  korvane=$work/korvane
  mapper=$work/korvane-mapper
fi

# --- what the desktop reads --------------------------------------------------
for f in "$prefix"/share/applications/*.desktop; do
  desktop-file-validate "$f" || fail "desktop entry $f does not validate"
done
for f in "$prefix"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$f" >"$work/as.log" 2>&1 || { cat "$work/as.log"; fail "metainfo $f does not validate"; }
done
for size in 16 22 24 32 48 64 128 256 512; do
  for name in korvane korvane-mapper; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$name.png"
    file -b "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size," || fail "icon $icon is missing or not $size x $size"
  done
done
[ -x "$prefix/games/korvane" ] || fail "korvane is not in games/"

# --- play once from a fresh player's folder ----------------------------------
home=$work/home
mkdir -p "$home"
user=$home/.local/share/korvane

. "$root/tests/support/xdrive.sh"

# Starts the installed game from a neutral folder, "&GO", F4 on the title, Esc.
play_once() {
  rm -f "$user/Capture.ppm"
  (cd "$work" && exec env -u XDG_DATA_HOME HOME="$home" ALSOFT_DRIVERS=null "$korvane") &
  pid=$!
  if launcher=$(wait_window "KORVANE : Option"); then
    has_icon "$launcher" || fail "$1: the launcher has no window icon"
    if game=$(go_until "KORVANE"); then
      wait_icon "$game" || fail "$1: the game window has no window icon"
      xdotool windowfocus --sync "$game" 2>/dev/null
      xdotool key F4
      # The key waits in the queue while the launch still loads the pack.
      wait_capture "$user/Capture.ppm"
      head -c 2 "$user/Capture.ppm" 2>/dev/null | grep -q P6 || fail "$1: F4 wrote no Capture.ppm in the player's folder"
      xdotool key Escape
    else
      fail "$1: no KORVANE game window"
    fi
  else
    fail "$1: no launcher window"
  fi
  wait_exit $pid
  code=$?
  [ "$code" = 0 ] || fail "$1: the game ended with $code, not 0"
}

play_once "first start"
[ -f "$user/Config.cfg" ] && [ ! -L "$user/Config.cfg" ] || fail "Config.cfg was not copied into the player's folder"
[ -f "$user/map/base1.map" ] && [ ! -L "$user/map/base1.map" ] || fail "the maps were not copied into the player's folder"
[ -L "$user/Textures" ] || fail "Textures is not linked from the installed game"
[ -e "$prefix/share/korvane/Capture.ppm" ] && fail "the capture landed in the installed tree"

# The player's edits survive the next start.
sed -i 's/^GameSpeed .*/GameSpeed 1.25/' "$user/Config.cfg"
cp "$user/Config.cfg" "$work/edited.cfg"
rm "$user/Textures"
play_once "second start"
cmp -s "$user/Config.cfg" "$work/edited.cfg" || fail "the second start replaced the edited Config.cfg"
[ -L "$user/Textures" ] || fail "a missing link was not made again"

# The map editor starts from the same folder.
(cd "$work" && exec env -u XDG_DATA_HOME HOME="$home" "$mapper") &
pid=$!
if editor=$(wait_window "KORVANE MAP EDITOR" 150 prefix); then
  has_icon "$editor" || fail "the Mapper window has no window icon"
else
  fail "no Mapper window"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# --- the dedicated server ------------------------------------------------------
unit=$(ls "$prefix"/lib/systemd/system/korvane-server.service 2>/dev/null)
if [ -z "$unit" ]; then
  fail "the package carries no korvane-server.service"
else
  for option in NoNewPrivileges=yes ProtectSystem=strict PrivateTmp=yes User=korvane; do
    grep -qx "$option" "$unit" || fail "the server unit lacks $option"
  done
  if [ "$installed_here" = 1 ] && command -v systemd-analyze >/dev/null; then
    systemd-analyze verify "$unit" >"$work/verify.log" 2>&1 || { cat "$work/verify.log"; fail "systemd-analyze does not accept the server unit"; }
  fi
  [ -L /etc/systemd/system/multi-user.target.wants/korvane-server.service ] && fail "the server unit was enabled by the package"
fi
[ -x "$prefix/lib/korvane/KorvaneServer" ] || fail "the server program is not installed beside the game"

# Runs the server as the unit would (its user, folder and environment) until
# it says it waits, then stops it with SIGTERM: it must end cleanly.
serve_once() {
  local folder=$1 port=27959 out=$work/server.log
  shift
  (cd "$folder" && exec "$@" env XDG_DATA_HOME="$folder" HOME="$folder" "$korvane" --server --port $port) >"$out" 2>&1 &
  local pid=$! waited=0
  until grep -q "en attente" "$out" 2>/dev/null || [ $waited -ge 150 ]; do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
    waited=$((waited + 1))
  done
  grep -q "en attente" "$out" || { cat "$out"; fail "the dedicated server did not start"; }
  kill -TERM $pid 2>/dev/null
  wait $pid
  local code=$?
  [ "$code" = 0 ] || { cat "$out"; fail "the dedicated server ended with $code on SIGTERM"; }
  [ -f "$folder/korvane/Config.cfg" ] || fail "the server's folder was not prepared as a player's is"
}
if [ "$installed_here" = 1 ]; then
  getent passwd korvane >/dev/null || fail "the package made no korvane system user"
  [ "$(stat -c %U /var/lib/korvane 2>/dev/null)" = korvane ] || fail "/var/lib/korvane does not belong to the korvane user"
  serve_once /var/lib/korvane setpriv --reuid=korvane --regid=korvane --init-groups --
else
  mkdir -p "$work/server"
  serve_once "$work/server"
fi

[ $failures = 0 ] && echo "package checks passed"
exit $failures
