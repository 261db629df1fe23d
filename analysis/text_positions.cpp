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
    // A whole line, or a piece of one that goes on.
    const auto take = [&](std::string_view text, bool lineStarts, bool goesOn) {
        if (lineStarts && !goesOn && isEmptyLine(text)) {
            if (!joined.empty()) give();
            visitor.emptyLine();
            return;
        }
        joined.append(text);
        if (!goesOn) joined.push_back('\n');
        if (joined.size() >= JOINED_BYTES) give();
    };
    TextPiece piece;
    bool lineStarts = true;
    // A Unix text file comes in stretches of whole lines, split here; a DOS
    // text's line ends are found by the reader, line by line.
    const auto nextPiece = [&] { return reader.form().lineEnds == LineEnds::Lf ? reader.nextStretch(piece) : reader.next(piece); };
    for (std::size_t n = 1; nextPiece(); ++n) {
        if (piece.stretch) {
            for (std::size_t at = 0; at < piece.text.size();) {
                const std::size_t end = piece.text.find('\n', at);
                take(piece.text.substr(at, end - at), true, false);
                at = end + 1;
            }
        } else {
            take(piece.text, lineStarts, piece.lineGoesOn);
            lineStarts = !piece.lineGoesOn;
        }
        if ((piece.stretch || (n & 1023) == 0) && run.progress && !run.progress(index, run.texts.size())) return false;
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
