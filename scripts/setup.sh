#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when some are missing.
set -eu
PKGS="build-essential cmake ninja-build pkg-config libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev \
freeglut3-dev libopenal-dev libalut-dev libopenmpt-dev libstb-dev qt6-base-dev libqt6opengl6-dev libfreetype-dev \
fonts-dejavu-core ccache xvfb xauth libgl1-mesa-dri xdotool x11-utils libgtest-dev libgmock-dev libbenchmark-dev"
# --fuzz: clang and its libFuzzer runtime, for the fuzzing harnesses.
[ "${1:-}" = "--fuzz" ] && PKGS="$PKGS clang libclang-rt-14-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing packages. Run as root:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
