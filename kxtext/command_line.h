#pragma once
// kxtext's command line: the analysis, its options, its terms and its files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/kwic.h"
#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

enum class Analysis { Rank, Index, Kwic, Format, Codes, Cooccur, Ngrams, Keyness, Collocates, Dispersion, Merge };

struct CommandLine {
    Analysis analysis = Analysis::Rank;
    WordOptions words;
    std::optional<std::string> stopList;
    TableForm form = TableForm::Tsv;
    unsigned threads = 0;  // 0: every usable CPU
    KwicOrder order = KwicOrder::Text;
    std::size_t width = 60;
    std::size_t n = 2;               // ngrams' words in a sequence
    std::uint64_t minCount = 0;      // 0: the analysis' own default
    std::size_t left = 5, right = 5; // collocates' window
    unsigned sort = 1;               // the sort key of keyness, collocates, dispersion
    std::vector<std::string> references;  // keyness' reference texts
    std::vector<std::string> terms;  // kwic's, collocates' and dispersion's terms, codes' code
    std::vector<std::string> files;  // none: standard input; merge's partial counts
    bool partial = false;            // write partial counts
    std::uint64_t from = 1;          // the first file's position in the whole run
    bool help = false, version = false;
};

// A usage error, with what was wrong.
struct UsageError {
    std::string message;
};

// Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const USAGE;

}  // namespace kx
