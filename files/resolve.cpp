#include "files/resolve.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "files/errors.h"
#include "files/names.h"

namespace kx {

namespace {

constexpr int MAX_LINK_HOPS = 40;
const std::string ROOT = "/";

std::optional<std::string> linkTarget(const std::string& path) {
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
    return std::string(target, static_cast<std::size_t>(length));
}

// Walks `path` part by part and replaces every link met by its target, so
// that the links inside a link's target are seen too. What is left holds no
// link, so ".." in it means what the system would make of it. A loop, or a
// link that cannot be read, ends the walk: the system then reports the path.
void followLinks(ResolvedFile& file, Where where) {
    std::string done = file.path.starts_with('/') ? ROOT : std::string{};
    std::string rest = file.path;
    int hops = 0;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        if (part.empty()) continue;
        std::string at = done + part;
        struct stat link {};
        std::optional<std::string> target;
        if (lstat(at.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && hops < MAX_LINK_HOPS) target = linkTarget(at);
        if (!target) {
            done = rest.empty() ? at : at + "/";
            continue;
        }
        if (mayBePlanted(at, link.st_uid)) raiseError(ACCESS_DENIED, where);
        file.links.push_back({at, link.st_uid});
        ++hops;
        if (target->starts_with('/')) done = ROOT;
        if (!rest.empty()) target->append("/").append(rest);
        rest = std::move(*target);
    }
    file.path = done;
}

}  // namespace

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool folderOf(const std::string& path, struct stat& folder) {
    return stat(directoryPath(splitName(path).directory).c_str(), &folder) == 0;
}

bool mayBePlanted(const std::string& path, uid_t owner) {
    constexpr mode_t STICKY_AND_OPEN = S_ISVTX | S_IWOTH;
    struct stat folder {};
    return folderOf(path, folder) && (folder.st_mode & STICKY_AND_OPEN) == STICKY_AND_OPEN && owner != geteuid() &&
           owner != folder.st_uid;
}

ResolvedFile resolveFile(const Text& name, Where where) {
    ResolvedFile file{resolveFileName(name), std::nullopt, {}};
    followLinks(file, where);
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
