#!/usr/bin/env bash
# scripts/fuzz.sh HOURS: runs every file reader's and network message
# decoder's libFuzzer harness in turn (needs clang), sharing HOURS between
# them; scripts/fuzz.sh --seconds N gives each harness N seconds (the CI
# smoke); scripts/fuzz.sh --runs N [HARNESS...] runs each harness named (all
# by default) until it has tried N inputs. Corpora start from the files of the
# generated run folder and the kept findings, and grow in
# build-sanitize/fuzz/corpus/. Prints per reader the executions, the coverage
# and the findings; fails when any reader crashed, hung or ballooned.
set -eu
readers="game_map mapper_map settings match weapons md2 pcx bmp mapper_match net_client net_server net_discovery"
usage="usage: scripts/fuzz.sh HOURS | --seconds N | --runs N [HARNESS...]"
limit=()
case "${1:-}" in
  --seconds) limit=(-max_total_time="${2:?$usage}") ;;
  --runs)
    limit=(-runs="${2:?$usage}")
    shift 2
    for r in "$@"; do
      case " $readers " in *" $r "*) ;; *) echo "fuzz: no harness $r ($readers)" >&2; exit 2 ;; esac
    done
    [ $# -eq 0 ] || readers="$*" ;;
  ''|-*) echo "$usage" >&2; exit 2 ;;
  *) limit=(-max_total_time="$(awk -v h="$1" -v n="$(echo $readers | wc -w)" 'BEGIN { printf "%d", h * 3600 / n }')") ;;
esac
. "$(dirname "$0")/sanitizer-env.sh"
case "${SAN_CONFIG[*]}" in
  *KORVANE_FUZZ=ON*) ;;
  *) echo "fuzz: clang with libFuzzer is missing (scripts/setup.sh --fuzz)" >&2; exit 1 ;;
esac
sanitizer_build $(for r in $readers; do echo "fuzz_$r"; done) >/dev/null
# Seeds come from a generated run folder: this build's, or the normal one's.
[ -f "$SAN_DIR/run/Config.cfg" ] || [ -f "$root/build/run/Config.cfg" ] ||
  sanitizer_build assets >/dev/null
run="$SAN_DIR/run"
[ -f "$run/Config.cfg" ] || run="$root/build/run"
fixtures="$root/tests/fuzz/fixtures"
work="$SAN_DIR/fuzz"

# Seed files from the run folder, by reader.
seeds() {
  case "$1" in
    game_map|mapper_map) ls "$run"/map/*.map ;;
    settings) ls "$run"/Config.cfg ;;
    match|mapper_match) ls "$run"/Game*.cfg ;;
    weapons) ls "$run"/wearpon*.cfg ;;
    md2) find "$run"/model "$run"/Model -name '*.md2' ;;
    pcx) find "$run"/model "$run"/Model -name '*.pcx' ;;
    bmp) ls "$run"/*.bmp "$run"/Textures/*.bmp ;;
    # The network messages start from the kept fixtures alone.
    net_*) ;;
  esac
}

failed=0
summary=""
for name in $readers; do
  corpus="$work/corpus/$name"
  findings="$work/findings/$name"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$work/seeds/$name"
  seeds "$name" | xargs -r cp -t "$work/seeds/$name"
  [ -d "$fixtures/$name" ] && cp "$fixtures/$name"/* "$work/seeds/$name"/
  opts=("${limit[@]}" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=64
        -print_final_stats=1 -artifact_prefix="$findings/")
  case "$name" in
    settings|match|weapons|mapper_match) opts+=(-dict="$root/tests/fuzz/settings.dict") ;;
    # The big models and pictures are cut down: small inputs run far faster.
    md2|pcx|bmp) opts+=(-max_len=65536) ;;
  esac
  log="$work/$name.log"
  echo "fuzz: $name (${limit[0]#-})"
  status=0
  nice "$SAN_DIR/tests/fuzz/fuzz_$name" "${opts[@]}" "$corpus" "$work/seeds/$name" >"$log" 2>&1 || status=$?
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  line="$name: ${runs:-0} executions, ${cov:-no coverage line}, corpus $(ls "$corpus" | wc -l) files, $found finding(s)"
  if [ "$status" != 0 ] || [ "$found" != 0 ]; then
    failed=1
    line="$line  FAILED (see $log and $findings)"
  fi
  echo "fuzz: $line"
  summary="$summary$line"$'\n'
done
printf '\nfuzz summary:\n%s' "$summary"
exit "$failed"
