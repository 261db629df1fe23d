#pragma once
// File names as texts: their parts, and letter case in them, judged in their code page 437 form: the ASCII
// letters and the code page's own letter pairs (é and É, ä and Ä ...), never
// the locale's rules, which would read the bytes in another character set.
#include <string_view>

#include "console/text.h"

namespace kx {

struct NameParts {
    Text directory;  // up to and including the last '/', or empty
    Text base;       // the rest
};

NameParts splitName(const Text& name);

// The lower-case form of one code page 437 character; others as they are.
char lowerCase(char c);
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// * matches any run of characters, ? any one character; case is ignored.
bool matchesWildcards(std::string_view pattern, std::string_view name);

}  // namespace kx
