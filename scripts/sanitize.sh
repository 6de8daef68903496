#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer into
# build-sanitize/ and runs every test there; any report fails the test.
set -eu
. "$(dirname "$0")/sanitizer-env.sh"
sanitizer_build
# GL drivers unloaded at exit leave leak reports no suppression can name;
# leaks are looked for by the fuzzers and the soak instead.
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
cd "$SAN_DIR"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2 "$@"
fi
exec ctest --output-on-failure -j2 "$@"
