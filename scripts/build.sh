#!/usr/bin/env bash
# Configures and builds into build/ (the programs land in build/bin): every
# target, or only the targets named (bash scripts/build.sh kovex pthkx edkx).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build ${1:+--target "$@"}
