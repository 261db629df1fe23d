#pragma once
// The word types of a generated corpus, in rank order, and a draw from them
// that follows a Zipf-Mandelbrot law: the frequency of rank r goes as
// 1 / (r + 2.7)^1.1, so that the first hundred words make about 44% of a
// text, as in English prose. English function words lead; accented, non-Latin,
// apostrophe and hyphen words sit among the first thousand ranks; invented
// words, some with accents, make the long tail.
#include <string>
#include <vector>

#include "bench/corpus/random_source.h"

namespace kx::corpus {

// How wide a vocabulary is: its types, the exponent of their Zipf law, and
// the most syllables of an invented word of the long tail.
struct Breadth {
    std::size_t types;
    double exponent;
    int syllables;
};
inline constexpr Breadth PROSE_BREADTH{200000, 1.1, 4};
// As agglutinative languages and web text have: about 470 000 types in 30 MB.
inline constexpr Breadth WIDE_BREADTH{1500000, 1.065, 6};

class Vocabulary {
public:
    // `breadth.types` words made from `random`; with `asciiLettersOnly` only
    // words of the letters A-Z and a-z.
    Vocabulary(RandomSource& random, const Breadth& breadth, bool asciiLettersOnly);

    const std::u32string& draw(RandomSource& random) const;
    std::size_t size() const { return words_.size(); }

private:
    std::vector<std::u32string> words_;
    std::vector<double> cumulative_;  // of the weights, by rank
};

bool isAsciiLetters(const std::u32string& word);

}  // namespace kx::corpus
