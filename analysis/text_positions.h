#pragma once
// The words of a run's texts as positions, in one streaming pass on one
// thread: each word's type in a count table counted as RANK counts (numbers
// too while they are words, stop-listed and short words too), and the
// places no word sequence spans.
#include <cstddef>
#include <cstdint>

#include "analysis/engine_handles.h"
#include "analysis/word_options.h"

namespace kx {

class PositionVisitor {
public:
    virtual ~PositionVisitor() = default;
    virtual void startText(std::size_t /*text*/) {}
    // The next positions: type indexes of `counts`, the pass's table, and
    // KXA_BREAK where a sentence ends or a number is left out.
    virtual void positions(const kxa_counts& counts, const std::uint32_t* types, std::size_t count) = 0;
    // A line of blanks only, and a text's end: no phrase or sequence spans them.
    virtual void emptyLine() {}
    virtual void endText() {}
};

struct PositionPass {
    EngineHandle<kxa_counts> counts;  // every word type with its count
    RunReport report;
};

// Breaks off between texts and now and then within one when the run's
// progress says so (report.brokenOff). Throws RunError when the engine fails.
PositionPass walkPositions(const kxa_api& api, const AnalysisRun& run, PositionVisitor& visitor);

}  // namespace kx
