#pragma once
// The frequency list and the alphabetical word index.
#include <string>
#include <vector>

#include "analysis/engine_loader.h"
#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct WordList {
    ResultTable table;
    RunReport report;
    std::uint64_t tokens = 0;
    std::size_t types = 0;
};

// RANK: rank (tied counts share the lowest), count, percent and cumulative
// percent with two decimals, word; ties in alphabetical order.
// TSV columns rank, count, percent, cumulative, word, texts (how many hold it).
WordList rankWords(const AnalysisRun& run);

struct CountedWords;

// The same list written as it is made, in `form`, without holding its
// table: the bytes of writing rankWords' table to standard output (the text
// form in standardOutputForm), in less memory. The list's table stays empty.
// Of the counts `given` where there are some, `run` giving the texts' names
// and the word options: the bytes of a run that counted them.
WordList writeRank(const AnalysisRun& run, TableForm form, const ByteSink& sink, const CountedWords* given = nullptr);

// ALPHABETIZE: every word in alphabetical order, its count and its
// references "poem.txt:1,4,12 pangrams.txt:2".
// TSV columns word, count (in every text), file, lines, file_count (in that
// text); one record per word and text.
WordList indexWords(const AnalysisRun& run);

// The same index written as it is made, as writeRank does.
WordList writeIndex(const AnalysisRun& run, TableForm form, const ByteSink& sink, const CountedWords* given = nullptr);

// Counts made elsewhere (partial counts merged): every type in the order
// first seen, with its references for an index (the text numbers index the
// run's texts), as a table of the run's texts would hold them.
struct CountedWords {
    struct Type {
        std::string key, shown;
        std::uint64_t count = 0, texts = 0;
        std::vector<kxa_reference> references;
    };
    std::vector<Type> types;
    RunReport report;
};

}  // namespace kx
