#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them one after the other within
# a total time budget, split evenly between them, over a seed corpus made from
# the test fixtures and the example configuration files.
# Usage: scripts/fuzz.sh [build-dir] [total seconds] [extra libFuzzer flags...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
budget="${2:-240}"
shift $(($# < 2 ? $# : 2))
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ not found; fuzzing skipped" >&2
  exit 0
fi
cmake -S "$root" -B "$build" -G Ninja -DKEST_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DKEST_TESTS=OFF -DKEST_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
targets=("$root"/fuzz/*.cpp)
seconds=$((budget / ${#targets[@]}))
[ "$seconds" -ge 1 ] || seconds=1
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus/seeds"
find "$root/tests" -path '*/fixtures/*' -type f -exec cp {} "$corpus/seeds/" \;
# Example files keep their folder in the name (two families may use one name).
for f in "$root"/examples/*/*; do
  [ -f "$f" ] || continue
  cp "$f" "$corpus/seeds/$(basename "$(dirname "$f")")_$(basename "$f")"
done
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for src in "${targets[@]}"; do
  name="$(basename "$src" .cpp)"
  echo "fuzz.sh: $name for ${seconds}s"
  mkdir -p "$corpus/$name"
  (cd "$build" && LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    "./$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$@" \
      "$corpus/$name" "$corpus/seeds")
done
