#include "console/name_case.h"

#include <algorithm>
#include <array>

namespace kx {

namespace {

// The pairs whose two letters both have a code in code page 437: upper, lower.
constexpr std::array<std::pair<unsigned char, unsigned char>, 10> LETTER_PAIRS = {{
    {128, 135},  // Ç ç
    {154, 129},  // Ü ü
    {144, 130},  // É é
    {142, 132},  // Ä ä
    {143, 134},  // Å å
    {146, 145},  // Æ æ
    {153, 148},  // Ö ö
    {165, 164},  // Ñ ñ
    {228, 229},  // Σ σ
    {232, 237},  // Φ φ
}};

}  // namespace

char lowerCase(char c) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 'A' && code <= 'Z') return static_cast<char>(code - 'A' + 'a');
    for (auto [upper, lower] : LETTER_PAIRS)
        if (code == upper) return static_cast<char>(lower);
    return c;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

bool matchesWildcards(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;  // the last * and where its run ends
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerCase(pattern[p]) == lowerCase(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

NameParts splitName(const Text& name) {
    auto slash = name.rfind('/');
    if (slash == Text::npos) return {"", name};
    return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

}  // namespace kx
