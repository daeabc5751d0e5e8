#!/usr/bin/env bash
# A longer fuzzing run than CI's: builds the fuzz targets (as scripts/fuzz.sh
# does) and runs all of them at once for SECONDS on WORKERS processes, then
# prints the executions of each target and the coverage it reached (libFuzzer's
# covered edges and features), the executions per block type of
# fuzz_block_create, and what was found. Each target other than
# fuzz_block_create gets one worker; fuzz_block_create, which has a reader per
# block type to reach, gets the rest (at least one). The corpus grows in
# CORPUS-DIR (default: a folder of its own under the build folder, kept for
# the next run); reports of findings (crash-*, leak-*, timeout-*, oom-*) land
# in its runs/ folder. Exits non-zero when anything was found.
# Usage: scripts/fuzz_long.sh SECONDS WORKERS [build-dir] [corpus-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: fuzz_long.sh SECONDS WORKERS [build-dir] [corpus-dir]}"
workers="${2:?usage: fuzz_long.sh SECONDS WORKERS [build-dir] [corpus-dir]}"
build="${3:-$root/build-fuzz}"
source "$root/scripts/fuzz_build.sh"
fuzz_build "$build" || exit 1
build="$(cd "$build" && pwd)"
out="${4:-$build/long-corpus}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "$out/seeds" "$out/seeds-block" "$out/runs"
bash "$root/scripts/fuzz_corpus.sh" "$out"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export KEST_FUZZ_TYPE_COUNTS="$out/runs/fuzz_block_create/type-counts"

others=$((${#fuzz_targets[@]} - 1))
pids=()
for name in "${fuzz_targets[@]}"; do
  n=1
  if [ "$name" = fuzz_block_create ]; then
    n=$((workers - others))
    [ "$n" -ge 1 ] || n=1
  fi
  mkdir -p "$out/$name" "$out/runs/$name"
  echo "fuzz_long.sh: $name on $n worker(s) for ${seconds}s"
  # libFuzzer's jobs write their logs (fuzz-N.log) and findings into the
  # folder they start in.
  (cd "$out/runs/$name" && "$build/$name" -jobs="$n" -workers="$n" -max_total_time="$seconds" \
    -max_len=4096 -print_final_stats=1 -dict="$out/readers.dict" \
    "$out/$name" "$(fuzz_seeds "$out" "$name")" > driver.log 2>&1) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

echo
printf '%-20s %8s %12s %8s %8s\n' target workers executions edges features
for name in "${fuzz_targets[@]}"; do
  logs=("$out/runs/$name"/fuzz-*.log)
  execs=0 edges=0 features=0
  for log in "${logs[@]}"; do
    [ -f "$log" ] || continue
    e="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
    execs=$((execs + ${e:-0}))
    c="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)"
    if [ -n "$c" ]; then
      set -- $c
      [ "$2" -gt "$edges" ] && edges=$2
      [ "$4" -gt "$features" ] && features=$4
    fi
  done
  printf '%-20s %8s %12s %8s %8s\n' "$name" "${#logs[@]}" "$execs" "$edges" "$features"
done

echo
echo "fuzz_block_create executions per block type:"
cat "$KEST_FUZZ_TYPE_COUNTS".* 2>/dev/null |
  awk '{ n[$1] += $2; if (!($1 in order)) { order[$1] = ++k; name[k] = $1 } }
       END { for (i = 1; i <= k; ++i) printf "  %-12s %10d\n", name[i], n[name[i]] }'

found="$(find "$out/runs" -maxdepth 2 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
  -o -name 'oom-*' \) | sort)"
echo
if [ -n "$found" ] || [ "$status" -ne 0 ]; then
  echo "fuzz_long.sh: found something (logs in $out/runs):"
  [ -n "$found" ] && echo "$found"
  exit 1
fi
echo "fuzz_long.sh: nothing found"
