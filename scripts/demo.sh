#!/usr/bin/env bash
# Builds the programs, the analysis modules and kxtext (not the tests) and starts kovex in a
# demo folder with a default Kx.Set and sample texts. Start it again later with
#   cd build/demo && ../bin/kovex
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh kovex pthkx edkx frmkx kwkkx cdekx alfkx frqkx kxanalysis kxtext
demo=build/demo
mkdir -p "$demo"
cp -n demo/Kx.Set "$demo/Kx.Set" 2>/dev/null || true
cp -n demo/samples/* "$demo/" 2>/dev/null || true
cd "$demo"
exec ../bin/kovex
