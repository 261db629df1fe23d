#include "files/locked_update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/errors.h"
#include "files/input.h"
#include "files/output.h"
#include "files/resolve.h"
#include "files/temporary.h"
#include "files/system_calls.h"
#include "host/planted.h"
#include "host/whole_io.h"

namespace kx {

namespace {

constexpr mode_t NEW_FILE_MODE = 0666;  // the umask and a default ACL apply
// Renames by other sessions, one after another, before this one gives up.
constexpr int MOST_TRIES = 1000;

// Walked by the exact name; a link planted on the way, anything but a
// regular file, and a file another user may have planted are refused.
ResolvedFile walkedFile(const std::string& path) {
    ResolvedFile file = walkPath(path);
    const Refusal refusal = refusalOf(file);
    if (refusal == Refusal::WalkFailed) raiseFileError(file.error, path, Where::current());
    if (refusal != Refusal::None || (file.existing && plantedEntry(file)))
        raiseFileError(EACCES, file.path, Where::current());
    return file;
}

// The first file of that name, never replacing one made meanwhile: false then.
bool placeNew(const ResolvedFile& file, const std::string& bytes) {
    const std::string folder = file.path.substr(0, file.path.size() - file.name.size());
    Temporary temporary(file.folder.get(), folder, NEW_FILE_MODE, Where::current());
    if (const int osError = writeAll(temporary.fd(), bytes, fileSystemCalls().write)) raiseFileError(osError, file.path, Where::current());
    if (::fsync(temporary.fd()) != 0) raiseFileError(errno, file.path, Where::current());
    const int osError = temporary.placeAtNew(file.name);
    if (osError == EEXIST) return false;
    if (osError != 0) raiseFileError(osError, file.path, Where::current());
    return true;
}

// Locked and still the file the name names; nothing where a rename came between.
UniqueFd lockedFile(const ResolvedFile& file, struct stat& held) {
    UniqueFd fd(::openat(file.folder.get(), file.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT) return {};
        raiseFileError(errno, file.path, Where::current());
    }
    while (::flock(fd.get(), LOCK_EX) != 0)
        if (errno != EINTR) raiseFileError(errno, file.path, Where::current());
    struct stat named {};
    if (fstat(fd.get(), &held) != 0) raiseFileError(errno, file.path, Where::current());
    if (fstatat(file.folder.get(), file.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(held, named))
        return {};
    if (!S_ISREG(held.st_mode)) raiseFileError(EACCES, file.path, Where::current());
    return fd;
}

}  // namespace

void updateLocked(const std::string& path, const LockedChange& change) {
    for (int tries = 0; tries < MOST_TRIES; ++tries) {
        ResolvedFile file = walkedFile(path);
        if (!file.existing) {
            if (placeNew(file, change(nullptr))) return;
            continue;
        }
        struct stat held {};
        const UniqueFd fd = lockedFile(file, held);
        if (!fd.valid()) continue;
        const auto now = InputFile::borrowed(fd.get(), file.path, held);
        const std::string bytes = change(now.get());
        file.existing = held;
        auto output = OutputFile::create(std::move(file), Where::current());
        output->write(bytes, Where::current());
        output->commit(Where::current());
        return;  // the lock goes with the descriptor, after the rename
    }
    raiseFileError(EBUSY, path, Where::current());
}

}  // namespace kx
