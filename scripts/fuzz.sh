#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ with clang and runs them side by
# side for FUZZ_SECONDS each (default 60), seeded from fuzz/corpus and from
# seeds made at the sizes of the limits. Inputs of every length up to each
# target's largest are tried from the start (no slow growth of the length).
# New corpus entries and crash inputs go to build-fuzz/runs/<target>/, never into fuzz/.
# Fails when any target crashes, leaks, times out or breaks an invariant.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh fuzz
seconds=${FUZZ_SECONDS:-60}
targets=(file_items key_decoder line_entry word_tiers reflow_words ngram_spill)
# The largest input of each target: past the 64 KiB read buffer and the
# 32767-character line for the files, past many 255-character entries and
# 4 KiB terminal reads for the others; past the 64 KiB piece of a long line
# for the re-flow; many sequences for the n-gram spill.
declare -A max_len=([file_items]=140000 [key_decoder]=8192 [line_entry]=4096 [word_tiers]=8192 [reflow_words]=70000 [ngram_spill]=20000)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 \
  -DKX_FUZZ=ON -DKX_TESTS=OFF -DKX_BENCH=OFF >/dev/null
cmake --build build-fuzz --target kx_fuzzers kx_near_limit_seeds

repo=$PWD
runs=$repo/build-fuzz/runs
rm -rf "$runs"
seeds=$repo/build-fuzz/fuzz/near_limit_seeds
# The checks write small files on every input: a RAM disk keeps that fast.
scratch_root=/dev/shm
[ -d "$scratch_root" ] && [ -w "$scratch_root" ] || scratch_root=$runs
scratch=$(mkdir -p "$scratch_root" && mktemp -d "$scratch_root/kx-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1

declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$runs/$t/corpus"
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=("-dict=$repo/fuzz/dict/$t.dict")
  TMPDIR=$scratch "build-fuzz/bin/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="${max_len[$t]}" -len_control=0 -print_final_stats=1 -artifact_prefix="$runs/$t/" \
    "$runs/$t/corpus" "$repo/fuzz/corpus/$t" "$seeds/$t" >"$runs/$t/log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    echo "fuzz_$t: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$runs/$t/log" | tail -1)s, no crash"
  else
    failed=$((failed + 1))
    echo "fuzz_$t FAILED; log $runs/$t/log, input kept in $runs/$t/:" >&2
    tail -n 40 "$runs/$t/log" >&2
  fi
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
((failed == 0))
