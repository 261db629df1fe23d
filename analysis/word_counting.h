#pragma once
// Counting the words of a run's texts: one streaming pass over each text,
// the texts shared out to threads in contiguous runs, counted into one
// table shared out by hash or (with references) into a table each, merged
// in text order: any number of threads gives the one-thread result.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/alphabetical_order.h"
#include "analysis/engine_handles.h"
#include "analysis/word_options.h"

namespace kx {

struct CountedTexts {
    EngineHandle<kxa_counts> counts;
    RunReport report;
};

int engineOptions(const WordOptions& words);

CountedTexts countTexts(const kxa_api& api, const AnalysisRun& run, bool references);

// Which types count: not on the stop list, at least the minimum length.
class TypeFilter {
public:
    TypeFilter(const kxa_api& api, const WordOptions& words);
    bool keeps(std::string_view key, std::string_view shown) const;

private:
    std::unordered_set<std::string> stop_;  // compared forms
    std::size_t minLength_;
};

// The types that count, in the order first seen, read on up to `threads` threads.
std::vector<KeptType> keptTypes(const kxa_api& api, const kxa_counts& counts, const WordOptions& words, unsigned threads);

// The shown form of a type.
std::string_view shownOf(const kxa_type& type);

}  // namespace kx
