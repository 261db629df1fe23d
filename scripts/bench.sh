#!/usr/bin/env bash
# Builds the programs and the benchmarks (optimised, with debug information,
# unless the folder is configured already) and runs three sections, each one
# table of figures beside their targets:
#   suite     start-up, idle, bytes per key, key handling and memory of the
#             full-screen programs in a pseudo-terminal (pty_suite);
#   analysis  kxtext beside the Unix tools on generated corpora, cached in
#             <build-dir>/bench-corpora (bench/analysis/side_by_side.py);
#   transfer  Ctrl+P with keys streaming, many times: how often the options
#             program dies of a signal (bench/transfer_loop.py).
# Usage: bash scripts/bench.sh [build-dir]   (default build/)
#   KX_BENCH_ONLY="suite analysis transfer"   the sections to run
#   KX_BENCH_SMALL=1                          the 1 MB corpora only
#   KX_BENCH_TEXT=path                        kwic rows on a real-language text
#   KXTEXT=program                            measure this program as kxtext
# Exit status: pty_suite's (0 every target met, 1 one missed, 2 not measured),
# or 2 when an analysis could not be measured; the other sections judge nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh bench
dir="${1:-build}"
sections=" ${KX_BENCH_ONLY:-suite analysis transfer} "
build_type=()
[ -f "$dir/CMakeCache.txt" ] || build_type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake -S . -B "$dir" -G Ninja "${build_type[@]}" >/dev/null
cmake --build "$dir" --target pty_suite gen_corpus

status=0
if [[ $sections == *" suite "* ]]; then
  "$dir/bin/pty_suite" || status=$?
fi
if [[ $sections == *" analysis "* ]]; then
  echo
  echo "== kxtext beside the Unix tools"
  args=(--bin "$dir/bin" --cache "$dir/bench-corpora")
  [ -z "${KX_BENCH_SMALL:-}" ] || args+=(--small)
  [ -z "${KXTEXT:-}" ] || args+=(--kxtext "$KXTEXT")
  python3 bench/analysis/side_by_side.py "${args[@]}" || status=2
fi
if [[ $sections == *" transfer "* ]]; then
  echo
  echo "== Ctrl+P with keys streaming"
  python3 bench/transfer_loop.py --bin "$dir/bin" || true
fi
exit "$status"
