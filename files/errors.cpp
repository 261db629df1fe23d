#include "files/errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "console/error_words.h"
#include "files/names.h"

namespace kx {

namespace {

bool isDirectory(const Text& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// For `DATA/X.TXT` the answer is PATH_NOT_FOUND when `DATA/` is no directory, else FILE_NOT_FOUND.
// The stat call may overwrite errno, which does no harm because callers hand their error number
// over by value.
int missingEntryCode(const Text& path) {
    auto directory = splitName(path).directory;
    return directory.empty() || isDirectory(directory) ? FILE_NOT_FOUND : PATH_NOT_FOUND;
}

}  // namespace

int fileErrorCode(int osError, const Text& path) {
    return osError == ENOENT ? missingEntryCode(path) : systemErrorCode(osError);
}

RunError fileError(int osError, const Text& path, Where where, Text note) {
    const int code = fileErrorCode(osError, path);
    return {code, static_cast<int>(where.line()), std::move(note), fileErrorWords(path, systemErrorReason(osError, code))};
}

void raiseFileError(int osError, const Text& path, Where where, Text note) {
    throw fileError(osError, path, where, std::move(note));
}

void raiseRefusedFile(const Text& path, const Text& reason, Where where) {
    throw RunError{ACCESS_DENIED, static_cast<int>(where.line()), {}, fileErrorWords(path, reason)};
}

}  // namespace kx
