#!/usr/bin/env bash
# Builds everything and starts the game from its run folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build/run"
exec ./Korvane
