#include "files/names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>

#include "files/host_names.h"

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

std::optional<std::vector<std::string>> directoryEntries(const std::string& directory) {
    DIR* dir = opendir(directoryPath(directory).c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

// An entry of exactly the name wins; of several that differ from it only in
// case, the first in byte order, so every other spelling finds the same file.
// Entries are compared in the program's form, a name that has none as its bytes.
std::string resolveFileName(const Text& name) {
    auto [directory, base] = splitName(name);
    std::string folder = hostName(directory);
    std::string exact = folder + hostName(base);
    struct stat info {};
    if (base.empty() || lstat(exact.c_str(), &info) == 0) return exact;
    auto entries = directoryEntries(folder);
    if (!entries) return exact;
    const std::string* chosen = nullptr;
    for (const auto& entry : *entries)
        if (sameNameIgnoringCase(shownName(entry), base) && (!chosen || entry < *chosen)) chosen = &entry;
    return chosen ? folder + *chosen : exact;
}

}  // namespace kx
