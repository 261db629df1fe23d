#include "files/resolve.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "files/errors.h"
#include "files/names.h"

namespace kx {

namespace {

constexpr int MAX_LINK_HOPS = 40;

// A link another user may have planted: the kernel's protected-symlinks rule,
// applied whatever the machine's setting and for root too.
bool plantedLink(const std::string& path, const struct stat& link) {
    struct stat folder {};
    return inStickyWorldWritableFolder(path, folder) && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

// The file a chain of symbolic links ends at; a loop is left for the system
// to report.
std::string followLinks(std::string path, Where where) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (plantedLink(path, link)) raiseError(ACCESS_DENIED, where);
        char target[PATH_MAX];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0 || static_cast<std::size_t>(length) == sizeof target) break;
        std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : splitName(path).directory + next;
    }
    return path;
}

}  // namespace

bool inStickyWorldWritableFolder(const std::string& path, struct stat& folder) {
    constexpr mode_t STICKY_AND_OPEN = S_ISVTX | S_IWOTH;
    return stat(directoryPath(splitName(path).directory).c_str(), &folder) == 0 &&
           (folder.st_mode & STICKY_AND_OPEN) == STICKY_AND_OPEN;
}

ResolvedFile resolveFile(const Text& name, Where where) {
    ResolvedFile file{followLinks(resolveFileName(name), where), std::nullopt};
    struct stat info {};
    if (stat(file.path.c_str(), &info) != 0) {
        if (errno != ENOENT) raiseFileError(errno, file.path, where);
        return file;
    }
    if (!S_ISREG(info.st_mode)) raiseError(ACCESS_DENIED, where);
    file.existing = info;
    return file;
}

}  // namespace kx
