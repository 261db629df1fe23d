/*
 * Cuts a search line into terms, a quoted phrase kept as one, and a phrase into its words. The two
 * functions call each other, but no deeper than one phrase, as the text between its quotes holds
 * no quote.
 */
#include "analysis/search_terms.h"

namespace kx {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> splitTerms(std::string_view line) {
    std::vector<std::string> terms;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (line[i] == '"') {
            end = line.find('"', i + 1);
            end = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            while (end < line.size() && !isBlank(line[end])) ++end;
        }
        // A phrase without words, such as "" or " ", is dropped. phraseWords is empty for a plain
        // word too, so the first character is checked as well.
        if (!phraseWords(line.substr(i, end - i)).empty() || line[i] != '"') terms.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return terms;
}

std::vector<std::string> phraseWords(std::string_view term) {
    if (term.empty() || term[0] != '"') return {};
    term.remove_prefix(1);
    if (!term.empty() && term.back() == '"') term.remove_suffix(1);
    // Within the quotes there is no quote: the words are the terms.
    return splitTerms(term);
}

}  // namespace kx
