#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them one after the other within
# a total time budget, split evenly between them, over the seeds and the
# readers' dictionary of scripts/fuzz_corpus.sh (fuzz_block_create gets the
# seeds tagged with their block type).
# Usage: scripts/fuzz.sh [build-dir] [total seconds] [extra libFuzzer flags...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
budget="${2:-240}"
shift $(($# < 2 ? $# : 2))
source "$root/scripts/fuzz_build.sh"
fuzz_build "$build" || exit 0
seconds=$((budget / ${#fuzz_targets[@]}))
[ "$seconds" -ge 1 ] || seconds=1
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
bash "$root/scripts/fuzz_corpus.sh" "$corpus"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for name in "${fuzz_targets[@]}"; do
  echo "fuzz.sh: $name for ${seconds}s"
  mkdir -p "$corpus/$name"
  mapfile -t seeds < <(fuzz_seeds "$corpus" "$name")
  (cd "$build" && LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    "./$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -dict="$corpus/readers.dict" "$@" "$corpus/$name" "${seeds[@]}")
done
