#!/usr/bin/env bash
# Builds everything and runs every test: unit, headless and end-to-end; the
# Debian package, lintian and the installed-package test; then the unit and
# headless tests again under ASan and UBSan; then the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
stage() { echo "== test.sh: $*"; }
stage "build: programs, tests, benchmarks and fuzz checks in build/"
bash scripts/build.sh
stage "unit, headless and end-to-end tests (ctest in build/)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
stage "Debian package: cpack, lintian, the installed kovex in tmux"
bash scripts/package.sh
stage "unit and headless tests under ASan and UBSan (build-asan/)"
bash scripts/sanitize.sh
stage "fuzzers, ${FUZZ_SECONDS:-60} s each (build-fuzz/)"
bash scripts/fuzz.sh
