#pragma once
// The terms of a search as typed: blank-separated words and patterns,
// /RE/ terms, and phrases in double quotes ("in the /begin\w*/"), whose
// words are matched in turn against consecutive words of a text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The terms of `line`, a phrase kept whole with its quotes; a phrase left
// open at the line's end runs to it. Works on UTF-8 and code page 437 alike.
std::vector<std::string> splitTerms(std::string_view line);

// A line of blanks only: no phrase or word sequence runs across it.
inline bool isEmptyLine(std::string_view line) { return line.find_first_not_of(" \t\f\v") == std::string_view::npos; }

// A phrase's words; none for a term that is not a phrase.
std::vector<std::string> phraseWords(std::string_view term);

// Phrases found in a stream of words: each word says, for each phrase
// and each of its words, whether it matches; a phrase is found where its
// words match consecutive words. A partial match carries `Start`, made at
// its first word and passed on as it grows.
template <typename Start>
class PhraseMatcher {
public:
    explicit PhraseMatcher(std::vector<std::size_t> lengths) : lengths_(std::move(lengths)) {}

    bool pending() const { return !partials_.empty(); }
    // An empty line or a text's end: no phrase runs across it.
    void breakHere() { partials_.clear(); }

    // The next word. matches(phrase, k): it matches the phrase's word k;
    // start(): the Start of a phrase beginning at it; grow(Start&): a
    // partial match takes it; found(phrase, Start&): a phrase ends at it.
    // Phrases are found in the order of their first words.
    template <typename Matches, typename Begin, typename Grow, typename Found>
    void word(Matches&& matches, Begin&& start, Grow&& grow, Found&& found) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < partials_.size(); ++i) {
            Partial& p = partials_[i];
            if (!matches(p.phrase, p.next)) continue;
            grow(p.start);
            if (++p.next == lengths_[p.phrase]) {
                found(p.phrase, p.start);
                continue;
            }
            if (kept != i) partials_[kept] = std::move(p);
            ++kept;
        }
        partials_.erase(partials_.begin() + static_cast<std::ptrdiff_t>(kept), partials_.end());
        for (std::size_t phrase = 0; phrase < lengths_.size(); ++phrase) {
            if (lengths_[phrase] == 0 || !matches(phrase, 0)) continue;
            Partial p{phrase, 1, start()};
            if (lengths_[phrase] == 1)
                found(phrase, p.start);
            else
                partials_.push_back(std::move(p));
        }
    }

private:
    struct Partial {
        std::size_t phrase, next;
        Start start;
    };
    std::vector<std::size_t> lengths_;
    std::vector<Partial> partials_;
};

}  // namespace kx
