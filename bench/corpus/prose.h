#pragma once
// Generated prose, line by line: sentences of Zipf-drawn words with
// capitals, punctuation, quotes, possessives and numbers, wrapped at 72
// columns, in paragraphs parted by an empty line. In the ASCII-letters form
// only letters, blanks and line ends.
#include <cstdint>
#include <deque>
#include <string>

#include "bench/corpus/random_source.h"
#include "bench/corpus/vocabulary.h"

namespace kx::corpus {

class Prose {
public:
    Prose(std::uint64_t seed, bool asciiLettersOnly, const Breadth& breadth = PROSE_BREADTH);

    // The next line, without its line end.
    std::u32string nextLine();

private:
    void writeParagraph();
    std::u32string sentence();
    std::u32string word(bool first);
    std::u32string number();

    RandomSource random_;
    bool asciiLettersOnly_;
    Vocabulary vocabulary_;
    std::deque<std::u32string> lines_;
};

}  // namespace kx::corpus
