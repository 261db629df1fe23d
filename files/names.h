#pragma once
// File names on disk: the directory part of a name, comparison without
// regard to case, and the wildcards * and ?.
#include <optional>
#include <vector>

#include "console/text.h"

namespace kx {

struct NameParts {
    Text directory;  // up to and including the last '/', or empty
    Text base;       // the rest
};

NameParts splitName(const Text& name);
// The directory to open for `directory` of NameParts: "." when empty.
Text directoryPath(const Text& directory);
bool sameNameIgnoringCase(const Text& a, const Text& b);
// * matches any run of characters, ? any one character; case is ignored.
bool matchesWildcards(const Text& pattern, const Text& name);
// The entry names of a directory, or nothing (errno set) when it cannot be read.
std::optional<std::vector<Text>> directoryEntries(const Text& directory);

}  // namespace kx
