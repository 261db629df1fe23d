/*
 * Refills words into lines of at most the width, a longer word aside, and hands each finished line
 * to emit_. add gathers characters in pendingWord_ until a blank or the line's end closes the
 * word; addWord then places it in current_. finish must follow the last add, or the text still in
 * current_ is never emitted.
 */
#include "analysis/reflow.h"

#include "analysis/result_format.h"

namespace kx {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Reflow::Reflow(std::size_t width, std::function<void(std::string_view)> emit) : width_(width), emit_(std::move(emit)) {}

void Reflow::add(std::string_view line, bool goesOn) {
    std::size_t i = 0;
    bool any = !pendingWord_.empty();
    while (i < line.size()) {
        if (isBlank(line[i])) {
            if (!pendingWord_.empty()) addWord(std::exchange(pendingWord_, {}));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !isBlank(line[end])) ++end;
        pendingWord_.append(line, i, end - i);
        any = true;
        i = end;
    }
    // A word at the end of a piece may go on in the next piece of the line.
    if (goesOn) return;
    if (!pendingWord_.empty()) addWord(std::exchange(pendingWord_, {}));
    if (!any && !paragraphOpen_) return;
    if (!any) endParagraph();
}

void Reflow::addWord(std::string_view word) {
    if (!paragraphOpen_) {
        // The blank line between paragraphs is emitted only when a next paragraph begins, so blank
        // lines at the start or the end of the input add none.
        if (anyParagraph_) emit_("");
        paragraphOpen_ = anyParagraph_ = true;
    }
    const std::size_t n = characterCount(word);
    // The 1 is the blank before the word: at width 20 a line of 15 characters takes a word of 4
    // but not of 5. An empty line takes a word of any length.
    if (!current_.empty() && currentChars_ + 1 + n > width_) {
        emit_(current_);
        current_.clear();
        currentChars_ = 0;
    }
    if (!current_.empty()) {
        current_.push_back(' ');
        ++currentChars_;
    }
    current_.append(word);
    currentChars_ += n;
}

void Reflow::endParagraph() {
    if (!current_.empty()) emit_(current_);
    current_.clear();
    currentChars_ = 0;
    paragraphOpen_ = false;
}

void Reflow::finish() {
    if (!pendingWord_.empty()) addWord(std::exchange(pendingWord_, {}));
    endParagraph();
}

}  // namespace kx
