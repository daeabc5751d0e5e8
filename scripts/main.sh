#!/usr/bin/env bash
# Builds the plug-in and the driver, then runs the driver's main job: load the
# plug-in and list what it offers, then create, place, initialise and evaluate
# every example block of examples/types.txt and destroy it again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The main job builds neither the benchmarks nor needs their library.
bash "$root/scripts/deps.sh" --no-bench
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kestrun kestlink kest_furnace_model
cd "$root"
"$root/build/kestrun" info
# Every example of every family listed in examples/types.txt.
while read -r folder type _; do
  case "$folder" in ''|'#'*) continue ;; esac
  for cfg in examples/"$folder"/*.CFG; do
    model="$(basename "$cfg" .CFG)"
    dir=examples/"$folder"/
    # The kinetic reactor is handed the configuration's path.
    [ "$type" = eorxr ] && dir=examples/"$folder"/"$model"
    "$root/build/kestrun" create "$type" "$model" "$dir"
  done
done < examples/types.txt
# A furnace block, whose model is external: the project's small stand-in
# furnace model library supplies it.
"$root/build/kestrun" create eospyro FURNACE1 --model-lib "$root/build/libkest_furnace_model.so"
