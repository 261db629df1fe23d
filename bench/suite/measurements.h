#pragma once
// The measurements of the whole-program benchmark; each adds its rows to the table.
#include "bench/suite/bench_texts.h"
#include "bench/suite/result_table.h"

namespace kx::bench {

// The texts every measurement finds in the folder.
inline const std::string TEXT_2001_LINES = "lines.txt";
inline const std::string TEXT_100_MB = "large.txt";
inline const std::string TEXT_1_GB = "huge.txt";
inline const std::string TEXT_WIDE_LINES = "wide.txt";
constexpr int WIDE_LINES = 2001;
constexpr int WIDE_LINE_LENGTH = 255;

// How often each measurement is made; the table shows the medians.
constexpr int START_ROUNDS = 11;
constexpr int KEY_REPEATS = 5;
constexpr int BURST_REPEATS = 5;
constexpr int MEMORY_RUNS = 3;

// Start-up to the first complete frame beside vim, and for files of every size.
void measureStartUp(const BenchTexts& texts, ResultTable& table);
// CPU and output while the programs wait for a key.
void measureIdle(const BenchTexts& texts, ResultTable& table);
// Bytes written per key against the fewest the screen change needs.
void measureKeyOutput(const BenchTexts& texts, ResultTable& table);
// Latency of single keys; a burst of keys, all handled in order.
void measureKeyHandling(const BenchTexts& texts, ResultTable& table);
// A long paste, transfers under streaming keys, and the bytes of the resets.
void measureTerminalLoad(const BenchTexts& texts, ResultTable& table);
// Peak memory of the editor on a full buffer of long lines.
void measureMemory(const BenchTexts& texts, ResultTable& table);
// Transfers with keys streaming through them: how often the started program lives.
void measureTransfers(const BenchTexts& texts, ResultTable& table);

}  // namespace kx::bench
