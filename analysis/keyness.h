#pragma once
// RANK's keyness: the words of the texts in force (the target) against
// reference texts, by signed log-likelihood (G²), log ratio and BIC, with
// each side's count per million tokens. Tokens are RANK's: the words that
// count, after the stop list and the minimum length.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct KeyWord {
    std::string word;  // shown form
    std::uint64_t target = 0, reference = 0;
    double targetPm = 0, referencePm = 0;
    double g2 = 0;        // signed: negative where the target uses it less
    double logRatio = 0;  // a zero count taken as 0.5
    double bic = 0;       // on the unsigned G²
};

struct KeynessResult {
    std::vector<KeyWord> words;  // by signed G², most key first; ties alphabetical
    std::uint64_t targetTokens = 0, referenceTokens = 0;
    std::size_t referenceTexts = 0;  // read
    RunReport report;                // both sides' problems; the target's form
};

KeynessResult keyness(const AnalysisRun& target, const AnalysisRun& reference);

enum class KeynessOrder { G2 = 1, LogRatio = 2 };

// Row 1 names both sides, a row of column names heads the rows; TSV columns word, target, target_pm, reference,
// reference_pm, g2, log_ratio, bic; measures with 4 decimals (2 on screen).
ResultTable keynessTable(const KeynessResult& result, KeynessOrder order);
// The same table written in `form` as its rows are made: no form's rows
// made for another.
void writeKeyness(const KeynessResult& result, KeynessOrder order, TableForm form, TextForm text, const ByteSink& sink);

}  // namespace kx
