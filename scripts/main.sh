#!/usr/bin/env bash
# Builds the plug-in and the driver, then runs the driver's main job: load the
# plug-in and list what it offers, then create, place, initialise and evaluate
# every example mixer block and destroy it again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The main job builds neither the benchmarks nor needs their library.
bash "$root/scripts/deps.sh" --no-bench
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kestrun kestlink
cd "$root"
"$root/build/kestrun" info
for cfg in examples/mixer/*.CFG; do
  "$root/build/kestrun" create eomixer "$(basename "$cfg" .CFG)" examples/mixer/
done
