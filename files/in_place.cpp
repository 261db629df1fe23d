#include "files/in_place.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "files/errors.h"
#include "files/file_size_signal.h"
#include "files/stamp.h"
#include "files/system_calls.h"
#include "host/host_names.h"
#include "host/whole_io.h"

namespace kx {

namespace {

constexpr off_t BLOCK = 512;  // the unit of st_blocks

// The new length within the file-size limit and the room left on its disk,
// counting what the file holds already: else the error, before any byte.
int checkLimits(int fd, std::size_t size) {
    if (pastFileSizeLimit(size)) return EFBIG;
    struct stat info {};
    struct statvfs room {};
    if (fstat(fd, &info) != 0 || fstatvfs(fd, &room) != 0) return 0;
    const auto held = static_cast<std::uint64_t>(info.st_blocks) * BLOCK;
    const auto free = static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize;
    return size > held && size - held > free ? ENOSPC : 0;
}

void removeRescue(const RescueFile& rescue) { unlinkat(rescue.file.folder.get(), rescue.file.name.c_str(), 0); }

// Room for the new length without growing the file yet: a failure here
// leaves the old text as it was. A file system that cannot reserve is no failure.
int reserve(int fd, std::size_t size) {
    if (size == 0 || fileSystemCalls().fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// `touched` tells whether the file may have changed.
int overwrite(int fd, const std::string& bytes, bool& touched) {
    if (lseek(fd, 0, SEEK_SET) != 0) return errno;
    std::size_t written = 0;
    int osError = writeAll(fd, bytes, written, fileSystemCalls().write);
    touched = written > 0;
    if (osError) return osError;
    touched = true;
    if (fileSystemCalls().ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    return fileSystemCalls().fsync(fd) == 0 ? 0 : errno;
}

[[noreturn]] void raiseIncomplete(int osError, const std::string& path, const RescueFile& rescue, Where where) {
    RunError error = fileError(osError, path, where);
    error.rescued = shownName(rescue.file.path);
    error.note = "The file on disk may be incomplete. Its text is in " + error.rescued;
    throw error;
}

void takeStamp(int fd, std::optional<FileStamp>& written) {
    struct stat info {};
    if (fstat(fd, &info) == 0) written = stampOf(info);
}

}  // namespace

void rewriteInPlace(int fd, const std::string& path, const std::string& bytes, const RescuePlace& place,
                    std::optional<FileStamp>& written, Where where) {
    if (int osError = checkLimits(fd, bytes.size())) raiseFileError(osError, path, where);
    RescueFile rescue = writeRescueFile(place, bytes, where);
    int osError = reserve(fd, bytes.size());
    bool touched = false;
    if (osError == 0) osError = overwrite(fd, bytes, touched);
    takeStamp(fd, written);
    if (osError != 0 && touched) raiseIncomplete(osError, path, rescue, where);
    removeRescue(rescue);
    if (osError != 0) raiseFileError(osError, path, where);
}

}  // namespace kx
