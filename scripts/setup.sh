#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when some are missing.
set -eu
PKGS="build-essential cmake ninja-build pkg-config libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev \
libopenal-dev libalut-dev libopenmpt-dev libstb-dev qt6-base-dev libqt6opengl6-dev libfreetype-dev \
fonts-dejavu-core ccache libx11-dev xvfb xauth libgl1-mesa-dri xdotool x11-utils libgtest-dev libgmock-dev libbenchmark-dev \
libenet-dev locales qt6-translations-l10n qt6-qpa-plugins dpkg-dev lintian appstream desktop-file-utils file clang-format"
# --fuzz: clang and its libFuzzer runtime, for the fuzzing harnesses.
[ "${1:-}" = "--fuzz" ] && PKGS="$PKGS clang libclang-rt-14-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Missing packages. Run as root:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
  fi
fi

# The tests play the game on a French desktop, whose numbers take a comma.
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  if [ "$(id -u)" = 0 ]; then
    if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
      sed -i 's/^# *\(fr_FR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
      grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' >>/etc/locale.gen
      locale-gen >/dev/null
    else
      localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
    fi
  else
    echo "The fr_FR.UTF-8 locale is missing (the tests need it). Run as root:" >&2
    echo "  sudo localedef -i fr_FR -f UTF-8 fr_FR.UTF-8" >&2
  fi
fi
