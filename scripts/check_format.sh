#!/usr/bin/env bash
# Fails when a C++ source of ours is not in the shape .clang-format gives it.
# scripts/check_format.sh --fix rewrites them instead.
set -eu
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}"
[ "${1:-}" = "--fix" ] || echo "format check: every source in shape"
