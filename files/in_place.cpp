#include "files/in_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "files/errors.h"
#include "files/host_names.h"
#include "files/rescue.h"
#include "files/system_calls.h"
#include "files/write_bytes.h"

namespace kx {

namespace {

// The path of the copy, written and synced whole; nothing where no folder
// could take it (the rewrite goes on: the program still holds the text).
std::optional<std::string> writeRescue(const std::string& path, const std::string& bytes) {
    auto rescue = tryCreateRescueFile(path);
    if (!rescue) return std::nullopt;
    bool whole = writeBytes(rescue->fd, bytes) == 0 && fileSystemCalls().fsync(rescue->fd) == 0;
    ::close(rescue->fd);
    if (whole) return rescue->path;
    unlink(rescue->path.c_str());
    return std::nullopt;
}

void removeRescue(const std::optional<std::string>& rescue) {
    if (rescue) unlink(rescue->c_str());
}

// What the error report adds when the old text may be partly overwritten.
Text incompleteNote(const std::optional<std::string>& rescue) {
    Text note = "The file on disk may be incomplete.";
    return rescue ? note + " Its text is in " + shownName(*rescue) : note;
}

// Room for the new length without growing the file yet: a failure here
// leaves the old text as it was. A file system that cannot reserve is no failure.
int reserve(int fd, std::size_t size) {
    if (size == 0 || fileSystemCalls().fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

int overwrite(int fd, const std::string& bytes) {
    if (lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (int osError = writeBytes(fd, bytes)) return osError;
    if (fileSystemCalls().ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    return fileSystemCalls().fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

void rewriteInPlace(int fd, const std::string& path, const std::string& bytes, Where where) {
    auto rescue = writeRescue(path, bytes);
    if (int osError = reserve(fd, bytes.size())) {
        removeRescue(rescue);
        raiseFileError(osError, path, where);
    }
    if (int osError = overwrite(fd, bytes)) raiseFileError(osError, path, where, incompleteNote(rescue));
    removeRescue(rescue);
}

}  // namespace kx
