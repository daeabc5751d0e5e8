#!/usr/bin/env bash
# Builds the plug-in and the driver, then runs the driver's main job: load the
# plug-in and list what it offers, then create, place, initialise and evaluate
# every example block of examples/types.txt and destroy it again.
# One line per example on the screen; the driver's complete listings go to
# build/main-listings.txt. Exits non-zero when any example fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The main job builds neither the benchmarks nor needs their library.
bash "$root/scripts/deps.sh" --no-bench
source "$root/scripts/compiler.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kestrun kestlink kest_furnace_model
cd "$root"
listings="$root/build/main-listings.txt"
: >"$listings"
started=$(date +%s)
count=0
passed=0
failed_info=0

# One summary line from a driver listing: its counts, the error flag of each
# request (request number = flag) and the live allocations left.
summarise() {
  awk '
    /^Ports:$/ { in_ports = 1; next }
    /^request [0-9]+: error flag / {
      in_ports = 0
      split($0, w, /[ :]+/)
      flags = flags sep w[2] "=" $NF; sep = " "
      next
    }
    in_ports && /^  / { ports++ }
    /^variables [0-9]+$/ { vars = $2 }
    /^equations [0-9]+$/ { eqns = $2 }
    /^nonzeroes [0-9]+$/ { nz = $2 }
    /^live allocations: / { live = $3 }
    /^Factories: / { factories = $2 }
    END {
      if (factories != "") { printf "factories %s", factories; exit }
      printf "vars %s eqns %s nonzeroes %s ports %d flags [%s] live %s",
        vars == "" ? "-" : vars, eqns == "" ? "-" : eqns, nz == "" ? "-" : nz,
        ports, flags, live == "" ? "-" : live
    }' "$1"
}

# run LABEL ARGS...: runs the driver, appends its listing and prints a line.
run() {
  local label="$1" out rc
  shift
  out="$(mktemp)"
  set +e
  "$root/build/kestrun" "$@" >"$out" 2>&1
  rc=$?
  set -e
  { printf '==== kestrun %s\n' "$*"; cat "$out"; printf '\n'; } >>"$listings"
  local verdict=failed
  if [ "$1" = info ]; then
    [ "$rc" -eq 0 ] && verdict=ok || failed_info=1
  else
    count=$((count + 1))
    if [ "$rc" -eq 0 ]; then
      verdict=ok
      passed=$((passed + 1))
    fi
  fi
  printf '%-34s %s  %s\n' "$label" "$(summarise "$out")" "$verdict"
  rm -f "$out"
}

run "info" info
# Every example of every family listed in examples/types.txt.
while read -r folder type _; do
  case "$folder" in ''|'#'*) continue ;; esac
  for cfg in examples/"$folder"/*.CFG; do
    model="$(basename "$cfg" .CFG)"
    dir=examples/"$folder"/
    # The kinetic reactor is handed the configuration's path.
    [ "$type" = eorxr ] && dir=examples/"$folder"/"$model"
    run "$type $model" create "$type" "$model" "$dir"
  done
done < examples/types.txt
# A furnace block, whose model is external: the project's small stand-in
# furnace model library supplies it.
run "eospyro FURNACE1" create eospyro FURNACE1 --model-lib "$root/build/libkest_furnace_model.so"

printf '%d examples, %d ok (%d s)\n' "$count" "$passed" "$(( $(date +%s) - started ))"
printf 'complete listings: %s\n' "$listings"
[ "$passed" -eq "$count" ] && [ "$failed_info" -eq 0 ]
