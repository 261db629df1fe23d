#pragma once
// Partial counts: the counts of a share of a run's texts, written so that
// the counts of every share, merged, give the lists of one run over all the
// texts, byte for byte. A corpus too large for one machine is counted share
// by share anywhere, and merged.
//
// The form is UTF-8 text, one record a line, its fields separated by tabs;
// a field's '\', tab, LF and CR are written "\\", "\t", "\n" and "\r":
//   kxtext partial  1  ANALYSIS           ANALYSIS: rank, index or ngrams
//   options  case=0|1  numbers=0|1  fold=simple|full  min=N  stop=NAME
//   sequence  n=N  min-count=N            ngrams: the sequences' words, the least count shown
//   stop  WORD                            each stop word, as read
//   type  KEY  SHOWN  COUNT  TEXTS        each type, in the order first seen
//   at  POSITION  LINE,LINE,...           index: a type's lines in a text
//   gram  COUNT  TEXTS  TYPE...           ngrams: each n-gram, its types numbered from 0
//   text  POSITION  read|unread  LABEL    each text; its position in the whole run
//   first  POSITION  lf|crlf  utf8|cp437  the first text read, and its form
//   end  TYPES                            the number of types written
// A share's texts are consecutive in the whole run.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/result_table.h"
#include "analysis/word_lists.h"
#include "analysis/word_sequences.h"

namespace kx {

// The analysis partial counts are made for.
struct PartialOf {
    std::string analysis;         // "rank", "index" or "ngrams"
    SequenceOptions sequences{};  // ngrams'
};

// Counts `run`'s texts, texts `from`, from + 1, ... of the whole run
// (from 1), and writes their partial counts. What went wrong with a text is
// in the report, as for a list.
RunReport writePartial(const AnalysisRun& run, const PartialOf& of, std::uint64_t from, const ByteSink& sink);

struct MergedPartials {
    PartialOf of;
    AnalysisRun run;  // the whole run's texts, and the word options
    CountedWords counted;
    CountedSequences sequences;  // ngrams'
};

// Merges the partial counts at `paths`, in any order. Throws ReadFailure,
// naming the partial, for one that is no partial count or is cut short, for
// partials of two analyses or two sets of word options, and for texts of
// the run that no partial or two partials hold.
MergedPartials mergePartials(const std::vector<std::string>& paths);

}  // namespace kx
