#!/usr/bin/env bash
# Builds the plug-in and the driver, then runs the driver's main job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DKEST_TESTS=OFF >/dev/null
cmake --build "$root/build" --target kestrun kestlink
cd "$root"
exec "$root/build/kestrun" info "$@"
