#include "analysis/text_positions.h"

#include "analysis/search_terms.h"
#include "analysis/text_reader.h"
#include "analysis/word_counting.h"
#include "console/text_files.h"

namespace kx {

namespace {

constexpr std::size_t JOINED_BYTES = 16 * 1024;

// One text; false when the run is broken off within it.
bool walkText(const kxa_api& api, kxa_counts& counts, kxa_segmenter& words, const AnalysisRun& run, std::size_t index,
              PositionVisitor& visitor, PositionPass& pass) {
    TextReader reader(openText(run.texts[index].path));
    if (reader.binary()) {
        pass.report.problems.push_back({run.texts[index].label, "binary"});
        return true;
    }
    if (pass.report.textsRead++ == 0) pass.report.firstForm = reader.form();
    visitor.startText(index);
    // The lines between empty lines go to the engine joined, many at a
    // time, so that its lookups come in large batches.
    std::string joined;
    const auto give = [&] {
        const std::uint32_t* types = nullptr;
        std::size_t count = 0;
        if (api.counts_positions(&counts, &words, joined.data(), joined.size(), static_cast<std::uint32_t>(index), 0, &types,
                                 &count) != 0)
            checkCounts(api, counts);
        visitor.positions(counts, types, count);
        joined.clear();
    };
    TextPiece piece;
    bool lineStarts = true;
    for (std::size_t n = 1; reader.next(piece); ++n) {
        if (lineStarts && !piece.lineGoesOn && isEmptyLine(piece.text)) {
            if (!joined.empty()) give();
            visitor.emptyLine();
        } else {
            joined.append(piece.text);
            if (!piece.lineGoesOn) joined.push_back('\n');
            if (joined.size() >= JOINED_BYTES) give();
        }
        lineStarts = !piece.lineGoesOn;
        if ((n & 1023) == 0 && run.progress && !run.progress(index, run.texts.size())) return false;
    }
    if (!joined.empty()) give();
    visitor.endText();
    return true;
}

}  // namespace

PositionPass walkPositions(const kxa_api& api, const AnalysisRun& run, PositionVisitor& visitor) {
    PositionPass pass{newCounts(api, engineOptions(run.words), false), {}};
    EngineHandle<kxa_segmenter> words = newSegmenter(api);
    forEachText(run, pass.report, [&](std::size_t i) { return walkText(api, *pass.counts, *words, run, i, visitor, pass); });
    checkCounts(api, *pass.counts);
    return pass;
}

}  // namespace kx
