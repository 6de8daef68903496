# Sourced by the sanitizer scripts: where the ASan + UBSan build lives, how it
# is configured, and the run-time options that make any report fatal.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SAN_DIR="$root/build-sanitize"
# clang (with libFuzzer) builds the harnesses too; without it g++ builds the rest.
if command -v clang++ >/dev/null &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  SAN_CONFIG=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_FUZZ=ON)
else
  SAN_CONFIG=(-DKORVANE_SANITIZE=ON)
fi
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# sanitizer_build [TARGET...]: everything, or only the targets named.
sanitizer_build() {
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${SAN_CONFIG[@]}" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  # Leaks of the asset generator at build time are not the game's.
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" cmake --build "$SAN_DIR" -j2 "${targets[@]}"
}
