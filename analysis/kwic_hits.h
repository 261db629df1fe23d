#pragma once
// A search's hits in compact form, for the keyword orders and the viewer:
// one fixed record per hit (its text, its line, where its context lies in a
// spill of the contexts), sorted through runs, the rows made when they are
// read. Memory stays bounded however many hits there are.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/kwic.h"
#include "analysis/spill.h"

namespace kx {

class KwicHits {
public:
    // Throws RunError when a temporary fails.
    void add(const KwicHit& hit);
    std::uint64_t size() const { return count_; }
    // Hit `index`, in text order.
    void read(std::uint64_t index, KwicHit& hit);

private:
    Spill records_, contexts_;
    std::uint64_t count_ = 0;
    std::string scratch_;
};

struct KwicResult {
    KwicSearch search;
    std::shared_ptr<KwicHits> hits;
};

// Every hit, kept in compact form.
KwicResult searchTexts(const AnalysisRun& run, const std::vector<std::string>& terms);

// The result in `order`, its rows made from the compact form when read:
// heading (kwicHeading), KWIC_COLUMNS, a row and a record per hit.
//   Text: text order (file, line, position);
//   KeywordRight: by keyword, then the right context word by word;
//   KeywordLeft: by keyword, then the left context from the nearest word outwards.
// Ties keep text order.
ResultTable kwicTable(const KwicResult& result, KwicOrder order);

}  // namespace kx
