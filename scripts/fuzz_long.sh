#!/usr/bin/env bash
# A longer fuzzing run than CI's: builds the fuzz targets (as scripts/fuzz.sh
# does) and runs them for SECONDS on WORKERS processes at a time, then prints
# the executions and the coverage reached (libFuzzer's covered edges and
# features) of each target and of each block type of fuzz_block_create, and
# whether anything was found.
#
# The first half of the time is cut into equal slices, one for each other
# target and one for each block type, handed out to the workers in turn: each
# type gets its own slice over its own corpus, grown from its tagged seeds, so
# that a type whose inputs find little new coverage is still reached as often
# as the others; the slice pins its type (KEST_FUZZ_TYPE), so that its inputs
# run as that type whatever their first byte. The second half goes to the
# block types alone, shared out by their time per execution and executions in
# the first half, so that the slow readers (a large block built from every
# input) end with about as many executions as the fast ones. (The executions
# per type are counted by the target itself.)
# libFuzzer's per-input leak check and its entropic schedule are off: with
# this many coverage features they cost more than the inputs themselves.
# Leaks are still reported when each process ends, and count as findings.
#
# The corpus grows in CORPUS-DIR (default: long-corpus under the build folder)
# and is kept for the next run; each slice's log and any finding (crash-*,
# leak-*, timeout-*, oom-*) land in its runs/ folder. Exits non-zero when
# anything was found.
# Usage: scripts/fuzz_long.sh SECONDS WORKERS [build-dir] [corpus-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: fuzz_long.sh SECONDS WORKERS [build-dir] [corpus-dir]"
seconds="${1:?$usage}"
workers="${2:?$usage}"
build="${3:-$root/build-fuzz}"
source "$root/scripts/fuzz_build.sh"
fuzz_build "$build" || exit 1
build="$(cd "$build" && pwd)"
out="${4:-$build/long-corpus}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "$out/seeds" "$out/seeds-by-type" "$out/runs"
bash "$root/scripts/fuzz_corpus.sh" "$out"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# The slices: "target" or "fuzz_block_create TYPE-FOLDER".
slices=()
for name in "${fuzz_targets[@]}"; do
  [ "$name" = fuzz_block_create ] && continue
  slices+=("$name")
done
for dir in "$out"/seeds-by-type/*/; do
  slices+=("fuzz_block_create $(basename "$dir")")
done
first=$((seconds / 2))
rounds=$(((${#slices[@]} + workers - 1) / workers))
slice=$((first / rounds))
[ "$slice" -ge 1 ] || slice=1
echo "fuzz_long.sh: ${#slices[@]} slices of ${slice}s on $workers workers ($rounds rounds)"

run_slice() {  # SLICE SECONDS LOG: runs the slice, its log in runs/<slice>/LOG
  local name="${1%% *}" type="" corpus seeds
  [ "$1" != "$name" ] && type="${1#* }"
  local runs="$out/runs/${type:-$name}"
  mkdir -p "$runs"
  local pin=""
  if [ -n "$type" ]; then
    corpus="$out/$name/$type" seeds="$out/seeds-by-type/$type" pin="${type/host_/host:}"
  else
    corpus="$out/$name" seeds="$out/seeds"
  fi
  mkdir -p "$corpus"
  (cd "$runs" && KEST_FUZZ_TYPE="$pin" KEST_FUZZ_TYPE_COUNTS="$out/runs/type-counts" "$build/$name" \
    -max_total_time="$2" -max_len=4096 -print_final_stats=1 -entropic=0 -detect_leaks=0 \
    -dict="$out/readers.dict" "$corpus" "$seeds" > "$3" 2>&1) || echo "$1" >> "$out/runs/failed"
}

running=0
for s in "${slices[@]}"; do
  if [ "$running" -ge "$workers" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_slice "$s" "$slice" fuzz.log &
  running=$((running + 1))
done
wait

# executed[type folder]: the target's own counts per type (all its
# processes so far).
declare -A executed=()
count_executions() {
  executed=()
  local type count
  while read -r type count; do
    executed["${type/:/_}"]=$((${executed["${type/:/_}"]:-0} + count))
  done < <(cat "$out"/runs/type-counts.* 2>/dev/null)
}

# The second half: the workers' time shared out among the block types so
# that, each at its pace so far, they all end with as many executions as the
# time allows (the types furthest behind get the most), laid out on the
# workers as lanes of equal length (a share that does not fit at the end of
# one lane goes on at the start of the next, which never overlaps it in time,
# since no share is longer than a lane).
count_executions
second=$((seconds - first))
types=()
for dir in "$out"/seeds-by-type/*/; do types+=("$(basename "$dir")"); done
mapfile -t lanes < <(
  for type in "${types[@]}"; do echo "$type ${executed[$type]:-0}"; done |
    awk -v slice="$slice" -v lane="$second" -v workers="$workers" '
      { type[NR] = $1; done_[NR] = $2; per[NR] = slice / ($2 > 0 ? $2 : 1) }
      # seconds(level): the worker time that brings every type up to level
      # executions at its first-half pace.
      function seconds(level,   i, t) {
        t = 0
        for (i = 1; i <= NR; i++) if (done_[i] < level) t += (level - done_[i]) * per[i]
        return t
      }
      END {
        # The highest level the second half can bring every type to (found
        # by bisection); a type already past it gets no more time.
        lo = 0; hi = 1
        while (NR > 0 && seconds(hi) < lane * workers) hi *= 2
        for (k = 0; k < 60; k++) { mid = (lo + hi) / 2; if (seconds(mid) < lane * workers) lo = mid; else hi = mid }
        w = 1; used = 0; line = ""
        for (i = 1; i <= NR; i++) {
          share = done_[i] < lo ? int((lo - done_[i]) * per[i]) : 0
          if (share > lane) share = lane
          while (share > 0 && w <= workers) {
            part = share < lane - used ? share : lane - used
            if (part >= 1) line = line type[i] ":" part " "
            share -= part; used += part
            if (used >= lane) { print line; line = ""; w++; used = 0 }
          }
        }
        if (line != "") print line
      }')
echo "fuzz_long.sh: the block types share ${second}s on $workers workers by their pace and executions so far"
lane_number=0
for lane in "${lanes[@]}"; do
  lane_number=$((lane_number + 1))
  (for part in $lane; do
    run_slice "fuzz_block_create ${part%%:*}" "${part##*:}" "fuzz-lane$lane_number.log"
  done) &
done
wait
count_executions

# "executions edges features" of a slice's logs (the executions summed, the
# coverage the most any of them reached).
slice_stats() {
  local e c
  e="$(cat "$@" 2>/dev/null | grep -o 'stat::number_of_executed_units: [0-9]*' |
    awk '{ n += $2 } END { print n + 0 }')"
  c="$(cat "$@" 2>/dev/null | grep -oE 'cov: [0-9]+ ft: [0-9]+' |
    awk '$2 > e { e = $2 } $4 > f { f = $4 } END { print e + 0, f + 0 }')"
  echo "$e $c"
}

echo
printf '%-22s %12s %8s %9s\n' "target / block type" executions edges features
for name in "${fuzz_targets[@]}"; do
  [ "$name" = fuzz_block_create ] && continue
  printf '%-22s %12s %8s %9s\n' "$name" $(slice_stats "$out/runs/$name/fuzz.log")
done
# The target's own counts per type (all its processes), beside the coverage
# of each type's slices.
for type in "${types[@]}"; do
  set -- $(slice_stats "$out/runs/$type"/fuzz*.log)
  printf '%-22s %12s %8s %9s\n' "block $type" "${executed[$type]:-0}" "$2" "$3"
done

found="$(find "$out/runs" -maxdepth 2 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
  -o -name 'oom-*' \) | sort)"
echo
if [ -n "$found" ] || [ -f "$out/runs/failed" ]; then
  echo "fuzz_long.sh: found something (logs in $out/runs):"
  [ -n "$found" ] && echo "$found"
  [ -f "$out/runs/failed" ] && sed 's/^/  stopped early: /' "$out/runs/failed"
  exit 1
fi
echo "fuzz_long.sh: nothing found"
