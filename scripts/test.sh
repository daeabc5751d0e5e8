#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
# Usage: scripts/test.sh [build-dir] [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
bash "$root/scripts/deps.sh"
source "$root/scripts/compiler.sh"
cmake -S "$root" -B "$build" -G Ninja -DKEST_TESTS=ON "$@" >/dev/null
cmake --build "$build"
echo "test.sh: built in ${SECONDS}s"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
