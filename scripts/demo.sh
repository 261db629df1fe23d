#!/usr/bin/env bash
# Builds the suite and starts kovex in a demo folder with a default Kx.Set and sample texts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo=build/demo
mkdir -p "$demo"
cp -n demo/Kx.Set "$demo/Kx.Set" 2>/dev/null || true
cp -n demo/samples/* "$demo/" 2>/dev/null || true
cd "$demo"
exec ../bin/kovex
