#include "files/names.h"

#include <dirent.h>

#include <cctype>

#include "files/file_table.h"

namespace kx {

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

NameParts splitName(const Text& name) {
    auto slash = name.rfind('/');
    if (slash == Text::npos) return {"", name};
    return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

Text directoryPath(const Text& directory) { return directory.empty() ? Text{"."} : directory; }

bool sameNameIgnoringCase(const Text& a, const Text& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

bool matchesWildcards(const Text& pattern, const Text& name) {
    std::size_t p = 0, n = 0;
    std::size_t starAt = Text::npos, resumeAt = 0;  // the last * and where its run ends
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || folded(pattern[p]) == folded(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != Text::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::optional<std::vector<Text>> directoryEntries(const Text& directory) {
    DIR* dir = opendir(directoryPath(directory).c_str());
    if (!dir) return std::nullopt;
    std::vector<Text> names;
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

// Of several entries that differ only in case, the first in byte order, so
// every spelling of a name finds the same file.
Text resolveFileName(const Text& name) {
    auto [directory, base] = splitName(name);
    if (base.empty()) return name;
    auto entries = directoryEntries(directory);
    if (!entries) return name;
    const Text* chosen = nullptr;
    for (const auto& entry : *entries)
        if (sameNameIgnoringCase(entry, base) && (!chosen || entry < *chosen)) chosen = &entry;
    return chosen ? directory + *chosen : name;
}

}  // namespace kx
