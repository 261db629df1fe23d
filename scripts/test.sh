#!/usr/bin/env bash
# Builds everything and runs every test: unit, headless and end-to-end; then
# the unit and headless tests again under ASan and UBSan; then the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/sanitize.sh
bash scripts/fuzz.sh
