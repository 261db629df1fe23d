#pragma once
// FORMAT's re-flow: paragraphs are runs of non-blank lines, one blank line
// between them in the output; words are runs of non-blank characters, filled
// greedily up to the width in characters. A longer word stands alone on its
// line, never cut. Every word of the input appears in the output, in order.
#include <cstddef>
#include <functional>
#include <utility>
#include <string>
#include <string_view>

namespace kx {

inline constexpr std::size_t REFLOW_MIN_WIDTH = 20, REFLOW_MAX_WIDTH = 79, REFLOW_DEFAULT_WIDTH = 60;

class Reflow {
public:
    // `emit` gets every output line, UTF-8, without its line end.
    Reflow(std::size_t width, std::function<void(std::string_view)> emit);
    // One input line (UTF-8, without its end); pieces of one long line are
    // given with `goesOn` set on all but the last.
    void add(std::string_view line, bool goesOn = false);
    // Ends the last paragraph.
    void finish();

private:
    void addWord(std::string_view word);
    void endParagraph();
    std::size_t width_;
    std::function<void(std::string_view)> emit_;
    std::string current_;
    std::size_t currentChars_ = 0;
    std::string pendingWord_;  // a word cut by the end of a piece
    bool paragraphOpen_ = false;
    bool anyParagraph_ = false;
};

}  // namespace kx
