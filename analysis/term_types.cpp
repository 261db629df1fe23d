/*
 * Tells which positions of a run are hits of the search terms. TermTypes matches a type's key
 * against its pattern once and remembers the answer. TermHits puts all single terms into one
 * TermTypes and gives each word of a phrase its own, which matcher_ asks as the positions go by.
 */
#include "analysis/term_types.h"

#include <algorithm>

namespace kx {

TermTypes::TermTypes(const kxa_api& api, const std::vector<std::string>& terms, int options)
    : api_(api), pattern_(newPattern(api, terms, options)) {}

// Answers are kept by type number alone, so one TermTypes must stay with one count table.
bool TermTypes::hit(const kxa_counts& counts, std::uint32_t type) {
    if (type >= known_.size()) known_.resize(type + 1024, -1);
    if (known_[type] < 0) {
        kxa_type t;
        api_.counts_type(&counts, type, &t);
        // Without a pattern no type is a hit.
        known_[type] = pattern_ && api_.pattern_match(pattern_.get(), t.key, t.key_length) != 0 ? 1 : 0;
    }
    return known_[type] == 1;
}

namespace {

std::vector<std::string> singleTerms(const std::vector<std::string>& terms) {
    std::vector<std::string> singles;
    for (const std::string& t : terms)
        if (phraseWords(t).empty()) singles.push_back(t);
    return singles;
}

std::vector<std::size_t> phraseLengths(const std::vector<std::string>& terms) {
    std::vector<std::size_t> lengths;
    for (const std::string& t : terms)
        if (const std::size_t n = phraseWords(t).size(); n > 0) lengths.push_back(n);
    return lengths;
}

}  // namespace

TermHits::TermHits(const kxa_api& api, const std::vector<std::string>& terms, int options)
    : words_(api, singleTerms(terms), options), matcher_(phraseLengths(terms)) {
    for (const std::string& t : terms) {
        const std::vector<std::string> words = phraseWords(t);
        // Passes over the same terms as phraseLengths, in the same order, so that phrase p of
        // matcher_ is phrases_[p].
        if (words.empty()) continue;
        std::vector<std::unique_ptr<TermTypes>> phrase;
        for (const std::string& w : words) phrase.push_back(std::make_unique<TermTypes>(api, std::vector<std::string>{w}, options));
        longest_ = std::max(longest_, phrase.size());
        phrases_.push_back(std::move(phrase));
    }
}

}  // namespace kx
