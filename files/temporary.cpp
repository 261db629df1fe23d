#include "files/temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "files/errors.h"
#include "files/names.h"
#include "files/resolve.h"
#include "files/system_calls.h"

namespace kx {

namespace {

const std::string PREFIX = ".kx-";  // hidden, so wildcard deletes never see one
const std::string SUFFIX = ".tmp";

std::string uniqueName(const std::string& folder) {
    static std::mt19937_64 numbers{std::random_device{}()};
    return folder + PREFIX + std::to_string(numbers()) + SUFFIX;
}

bool isTemporaryName(const std::string& name) {
    return name.size() > PREFIX.size() + SUFFIX.size() && name.starts_with(PREFIX) && name.ends_with(SUFFIX);
}

// An exclusive lock of the open file description: held until every
// descriptor of it is closed, by this process or its death; never inherited
// by an exec'd child, which gets no copy of a close-on-exec descriptor.
// A cleaner takes a shared lock, which any save's exclusive lock blocks.
bool lockFile(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The name still names the file the descriptor holds.
bool stillNamed(int fd, const std::string& path) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && sameFile(held, named);
}

}  // namespace

// Unnamed first: a killed save then leaves nothing behind but, between the
// link and the rename at the end, a locked name. /proc is needed to link it.
Temporary::Temporary(const std::string& folder, mode_t mode, Where where) : folder_(folder) {
    if (access("/proc/self/fd", X_OK) == 0) {
        fd_ = fileSystemCalls().open(directoryPath(folder).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            raiseFileError(errno, folder + PREFIX, where);
    }
    if (fd_ >= 0)
        lockFile(fd_, F_WRLCK);  // no one else can reach it yet: only a file system without locks refuses
    else
        createNamed(mode, where);
    lock_ = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0) {
        int osError = errno;
        discard();
        raiseFileError(osError, folder + PREFIX, where);
    }
}

// Locked at once. A cleaner that holds the new name, or took it away, in the
// moment between the create and the lock sends us to a fresh name; on a file
// system without locks the name is used unlocked.
void Temporary::createNamed(mode_t mode, Where where) {
    for (;;) {
        std::string path = uniqueName(folder_);
        fd_ = fileSystemCalls().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0) {
            if (errno == EEXIST) continue;
            raiseFileError(errno, path, where);
        }
        bool contended = !lockFile(fd_, F_WRLCK) && (errno == EAGAIN || errno == EACCES);
        if (!contended && stillNamed(fd_, path)) {
            path_ = path;
            return;
        }
        ::close(fd_);
    }
}

Temporary::~Temporary() { discard(); }

void Temporary::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

int Temporary::closeFd() {
    int fd = fd_;
    fd_ = -1;
    return fileSystemCalls().close(fd) == 0 ? 0 : errno;
}

// An unnamed file is linked to a unique name first: linkat cannot replace a name.
int Temporary::placeAt(const std::string& target) {
    while (path_.empty()) {
        std::string path = uniqueName(folder_);
        std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (fileSystemCalls().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            path_ = path;
        else if (errno != EEXIST)
            return errno;
    }
    if (int osError = closeFd()) return osError;
    if (fileSystemCalls().rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    discard();
    return 0;
}

void removeStaleTemporaries(const std::string& folder) {
    auto entries = directoryEntries(folder);
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (!isTemporaryName(entry)) continue;
        std::string path = folder + entry;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && lockFile(fd, F_RDLCK) &&
            stillNamed(fd, path))
            unlink(path.c_str());
        ::close(fd);
    }
}

}  // namespace kx
