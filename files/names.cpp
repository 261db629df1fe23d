#include "files/names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/name_case.h"
#include "host/host_names.h"

namespace kx {

namespace {

// Takes over `dir` and closes it; a null one, from a failed open, becomes nothing.
std::optional<std::vector<std::string>> entriesOf(DIR* dir) {
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

// Of the entries that differ from `base` (the program's form) only in case,
// the first in byte order, so every other spelling finds the same file.
// Entries are compared in the program's form, a name that has none as its bytes.
const std::string* entryDifferingInCase(const std::vector<std::string>& entries, const Text& base) {
    const std::string* chosen = nullptr;
    // The order readdir gives does not matter: of "ReadMe" and "README" for "readme", "README" is
    // chosen, as 'E' sorts before 'e'. The result points into `entries`, which must outlive it.
    for (const auto& entry : entries)
        if (sameNameIgnoringCase(shownName(entry), base) && (!chosen || entry < *chosen)) chosen = &entry;
    return chosen;
}

}  // namespace

Text directoryPath(const Text& directory) { return directory.empty() ? Text{"."} : directory; }

std::optional<std::vector<std::string>> directoryEntries(const std::string& directory) {
    return entriesOf(opendir(directoryPath(directory).c_str()));
}

std::optional<std::vector<std::string>> directoryEntries(int folder) {
    int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return std::nullopt;
    DIR* dir = fdopendir(listed);
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours.
    if (!dir) ::close(listed);
    return entriesOf(dir);
}

std::string resolveFileName(const Text& name) {
    auto [directory, base] = splitName(name);
    std::string folder = hostName(directory);
    std::string exact = folder + hostName(base);
    struct stat info {};
    // lstat, so a link whose target is missing still counts as an existing entry.
    if (base.empty() || lstat(exact.c_str(), &info) == 0) return exact;
    auto entries = directoryEntries(folder);
    const std::string* chosen = entries ? entryDifferingInCase(*entries, base) : nullptr;
    return chosen ? folder + *chosen : exact;
}

std::string entryMeant(int folder, const std::string& part) {
    struct stat info {};
    if (fstatat(folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return part;
    auto entries = directoryEntries(folder);
    const std::string* chosen = entries ? entryDifferingInCase(*entries, shownName(part)) : nullptr;
    return chosen ? *chosen : part;
}

}  // namespace kx
