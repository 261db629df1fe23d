#!/usr/bin/env bash
# Builds the programs and the whole-program benchmark (optimised, with debug
# information) and runs it: one table of figures, each against its target.
# Usage: bash scripts/bench.sh [build-dir]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh bench
dir="${1:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target pty_suite
"$dir/bin/pty_suite"
