#!/usr/bin/env bash
# scripts/soak.sh MINUTES: plays bot matches through the levels for MINUTES
# in the sanitizer build (the game's own frame loop, a virtual display when
# there is none, OpenAL's null device) and prints once a minute the frames run,
# the matches decided and the resident memory. Fails on any sanitizer report
# or when the memory grows by more than 10 % after the first minute.
set -eu
minutes=${1:?usage: scripts/soak.sh MINUTES}
. "$(dirname "$0")/sanitizer-env.sh"
sanitizer_build soak_driver assets >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export ALSOFT_DRIVERS=null
# A small quarantine: freed blocks held back by ASan would read as growth.
export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"
run=(nice "$SAN_DIR/tests/fuzz/soak_driver" "$SAN_DIR/run" "$minutes")
[ -z "${DISPLAY:-}" ] && run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
status=0
"${run[@]}" 2>"$log" || status=$?
cat "$log" >&2
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log"; then
  echo "soak: sanitizer report" >&2
  exit 1
fi
[ "$status" = 0 ] || echo "soak: failed (exit $status)" >&2
exit "$status"
