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

int missingEntryCode(const Text& path) {
    auto directory = splitName(path).directory;
    return directory.empty() || isDirectory(directory) ? FILE_NOT_FOUND : PATH_NOT_FOUND;
}

}  // namespace

int fileErrorCode(int osError, const Text& path) {
    switch (osError) {
        case ENOENT: return missingEntryCode(path);
        case ENOTDIR:
        case ELOOP: return PATH_NOT_FOUND;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return DISK_FULL;
        case EROFS: return DISK_WRITE_PROTECTED;
        case EMFILE:
        case ENFILE: return TOO_MANY_FILES;
        case ENOMEM: return OUT_OF_MEMORY;
        case EIO: return DISK_MEDIA_ERROR;
        case ENXIO:
        case ENODEV: return DRIVE_NOT_READY;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return BAD_FILE_NAME;
        default: return ACCESS_DENIED;  // EACCES, EPERM, EISDIR, EBUSY and the rest
    }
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
