#include "files/delete.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/errors.h"
#include "files/names.h"
#include "files/file_table.h"

namespace kx {

namespace {

bool isOrdinaryFile(const Text& path) {
    auto base = splitName(path).base;
    struct stat info {};
    return !base.empty() && base[0] != '.' && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Selection {
    Text directory;
    Text pattern;
};

Selection selectionOf(const Text& name) {
    char last = name.back();
    if (last == '\\') return {name.substr(0, name.size() - 1) + "/", "*"};
    auto parts = splitName(name);
    if (last == ':' || parts.base.empty()) return {parts.directory, "*"};
    return {parts.directory, parts.base};
}

// A name that is itself an ordinary file means that file alone, so a file
// whose name holds a wildcard or ends in ':' never takes its neighbours along.
std::vector<Text> matchingFiles(const Text& name, Where where) {
    Text named = resolveFileName(name);
    if (isOrdinaryFile(named)) return {named};
    auto [directory, pattern] = selectionOf(name);
    auto entries = directoryEntries(directory);
    if (!entries) raiseFileError(errno, directory + pattern, where);
    std::vector<Text> files;
    for (const auto& entry : *entries)
        if (matchesWildcards(pattern, entry) && isOrdinaryFile(directory + entry)) files.push_back(directory + entry);
    std::sort(files.begin(), files.end());
    return files;
}

void deleteFile(const Text& path, Where where) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) raiseFileError(errno, path, where);
    if ((info.st_mode & S_IWUSR) == 0) raiseError(ACCESS_DENIED, where);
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
