#pragma once
// RANK's word sequences: every n-gram of n consecutive positions of one
// text that no sentence end, empty line, left-out number or text end
// breaks, counted in bounded memory, in rank order as RANK has its words.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/ngram_counts.h"
#include "analysis/word_lists.h"

namespace kx {

struct SequenceOptions {
    std::size_t n = 2;           // 2 to 6
    std::uint64_t minCount = 2;  // the rows shown
    std::size_t bound = 0;       // the table's memory bound; 0: the default
};

inline constexpr std::size_t SHORTEST_SEQUENCE = 2, LONGEST_SEQUENCE = 6;

// Row 1 names n, the texts, the sequences in all and those shown; one row
// per n-gram as RANK's. TSV columns rank, count, percent (of all n-grams),
// cumulative, ngram, texts. The list's `tokens` are the n-grams in all,
// its `types` the rows.
WordList sequenceList(const AnalysisRun& run, const SequenceOptions& options);

// Sequences counted elsewhere (partial counts merged): the shown form of
// every type in the order first seen, and every n-gram once, n types each.
struct CountedSequences {
    struct Sequence {
        std::uint64_t count;
        std::uint64_t texts;
    };
    std::vector<std::string> shown;
    std::vector<std::uint32_t> types;  // n per sequence
    std::vector<Sequence> sequences;
    RunReport report;
};

// The same list written as it is made, as writeRank writes its list; of the
// sequences `given` where there are some, as writeRank of counts given.
WordList writeSequences(const AnalysisRun& run, const SequenceOptions& options, TableForm form, const ByteSink& sink,
                        const CountedSequences* given = nullptr);

// Counts the n-grams of `run`'s texts; hands over the table of their types
// to `typesDone`, then every n-gram once to `each`, in no fixed order.
RunReport eachSequence(const AnalysisRun& run, std::size_t n, const std::function<void(kxa_counts&)>& typesDone,
                       const NgramCounts::Each& each);

}  // namespace kx
