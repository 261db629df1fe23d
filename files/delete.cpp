#include "files/delete.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/errors.h"
#include "files/names.h"
#include "host/host_names.h"

namespace kx {

namespace {

// stat follows symbolic links, so a link to a regular file counts too; unlink then removes the
// link, not its target.
bool isOrdinaryFile(const std::string& path) {
    auto base = splitName(path).base;
    struct stat info {};
    return !base.empty() && base[0] != '.' && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Selection {
    Text directory;
    Text pattern;
};

// Reads the last character, so `name` must not be empty. `DATA\` gives the directory `DATA/` and
// the pattern `*`.
Selection selectionOf(const Text& name) {
    char last = name.back();
    if (last == '\\') return {name.substr(0, name.size() - 1) + "/", "*"};
    auto parts = splitName(name);
    if (last == ':' || parts.base.empty()) return {parts.directory, "*"};
    return {parts.directory, parts.base};
}

// A name that is itself an ordinary file means that file alone, so a file
// whose name holds a wildcard or ends in ':' never takes its neighbours along.
// Host names are matched in the program's form (host_names.h).
std::vector<std::string> matchingFiles(const Text& name, Where where) {
    std::string named = resolveFileName(name);
    if (isOrdinaryFile(named)) return {named};
    auto [directory, pattern] = selectionOf(name);
    std::string folder = hostName(directory);
    auto entries = directoryEntries(folder);
    if (!entries) raiseFileError(errno, folder + hostName(pattern), where);
    std::vector<std::string> files;
    for (const auto& entry : *entries)
        if (matchesWildcards(pattern, shownName(entry)) && isOrdinaryFile(folder + entry)) files.push_back(folder + entry);
    std::sort(files.begin(), files.end());
    return files;
}

void deleteFile(const std::string& path, Where where) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) raiseFileError(errno, path, where);
    // unlink asks for write permission on the folder, not on the file, so a read-only file has to
    // be refused here.
    if ((info.st_mode & S_IWUSR) == 0) raiseFileError(EACCES, path, where);
    if (unlink(path.c_str()) != 0) raiseFileError(errno, path, where);
}

}  // namespace

void deleteMatchingFiles(const Text& name, Where where) {
    if (name.empty()) raiseError(ILLEGAL_FUNCTION_CALL, where);
    auto files = matchingFiles(name, where);
    if (files.empty()) raiseError(FILE_NOT_FOUND, where);
    for (const auto& path : files) deleteFile(path, where);
}

}  // namespace kx
