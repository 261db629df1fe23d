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

std::string uniqueName() {
    static std::mt19937_64 numbers{std::random_device{}()};
    return PREFIX + std::to_string(numbers()) + SUFFIX;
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

// The name in `folder` still names the file the descriptor holds.
bool stillNamed(int fd, int folder, const std::string& name) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(held, named);
}

}  // namespace

// Unnamed first: a killed save then leaves nothing behind but, between the
// link and the rename at the end, a locked name. /proc is needed to link it.
Temporary::Temporary(int folder, const std::string& shown, mode_t mode, Where where) : folder_(folder), shown_(shown) {
    if (access("/proc/self/fd", X_OK) == 0) {
        fd_ = UniqueFd(fileSystemCalls().openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (!fd_.valid() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            raiseFileError(errno, shown_ + PREFIX, where);
    }
    if (fd_.valid())
        lockFile(fd_.get(), F_WRLCK);  // no one else can reach it yet: only a file system without locks refuses
    else
        createNamed(mode, where);
    lock_ = UniqueFd(fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
    if (!lock_.valid()) {
        int osError = errno;
        discard();
        raiseFileError(osError, shown_ + PREFIX, where);
    }
}

// Locked at once. A cleaner that holds the new name, or took it away, in the
// moment between the create and the lock sends us to a fresh name; on a file
// system without locks the name is used unlocked.
void Temporary::createNamed(mode_t mode, Where where) {
    for (;;) {
        std::string name = uniqueName();
        fd_ = UniqueFd(fileSystemCalls().openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                                mode));
        if (!fd_.valid()) {
            if (errno == EEXIST) continue;
            raiseFileError(errno, shown_ + name, where);
        }
        bool contended = !lockFile(fd_.get(), F_WRLCK) && (errno == EAGAIN || errno == EACCES);
        if (!contended && stillNamed(fd_.get(), folder_, name)) {
            name_ = name;
            return;
        }
        fd_.reset();
    }
}

Temporary::~Temporary() { discard(); }

void Temporary::discard() noexcept {
    fd_.reset();
    if (!name_.empty()) unlinkat(folder_, name_.c_str(), 0);
    name_.clear();
    lock_.reset();  // the lock goes only once the name has
}

int Temporary::closeFd() {
    return fileSystemCalls().close(fd_.release()) == 0 ? 0 : errno;
}

// An unnamed file is linked to a unique name first: linkat cannot replace a
// name. Through /proc, since AT_EMPTY_PATH would need a capability.
int Temporary::placeAt(const std::string& target) {
    while (name_.empty()) {
        std::string name = uniqueName();
        std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        if (fileSystemCalls().linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            name_ = name;
        else if (errno != EEXIST)
            return errno;
    }
    if (int osError = closeFd()) return osError;
    if (fileSystemCalls().renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return errno;
    name_.clear();
    discard();
    return 0;
}

// linkat never replaces a name: the unnamed file straight to its name, a
// named one to its name beside the temporary's own, which then goes.
int Temporary::placeAtNew(const std::string& target) {
    if (name_.empty()) {
        std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        if (fileSystemCalls().linkat(AT_FDCWD, self.c_str(), folder_, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return errno;
        const int osError = closeFd();
        discard();
        return osError;
    }
    if (fileSystemCalls().linkat(folder_, name_.c_str(), folder_, target.c_str(), 0) != 0) return errno;
    const int osError = closeFd();
    discard();
    return osError;
}

void removeStaleTemporaries(int folder) {
    auto entries = directoryEntries(folder);
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (!isTemporaryName(entry)) continue;
        const UniqueFd fd(openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd.valid()) continue;
        struct stat info {};
        if (fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
            lockFile(fd.get(), F_RDLCK) && stillNamed(fd.get(), folder, entry))
            unlinkat(folder, entry.c_str(), 0);
    }
}

}  // namespace kx
