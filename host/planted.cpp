/*
 * Applies one ownership rule to the stats a path walk has collected and, for plantedOnPath, also
 * to the folders from the walk's final one up to the root. The climb goes by descriptors, not by
 * the path's text.
 */
#include "host/planted.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "host/same_file.h"

namespace kx {

namespace {

// The folder and each folder above it, up to the root, judged against its
// own parent: what a relative walk never opened, and what ".." skipped.
bool plantedAbove(int folder) {
    UniqueFd at(openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat here {};
    if (!at.valid() || fstat(at.get(), &here) != 0) return false;
    for (;;) {
        UniqueFd up(openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat parent {};
        // The root's ".." is the root itself, so equal stats end the climb. A failed open or stat
        // ends it too, with false.
        if (!up.valid() || fstat(up.get(), &parent) != 0 || sameFile(here, parent)) return false;
        if (isPlanted(here, parent)) return true;
        at = std::move(up);
        here = parent;
    }
}

}  // namespace

bool isPlanted(const struct stat& entry, const struct stat& parent) {
    const uid_t owner = entry.st_uid;
    // For user 1000, a file of user 1001 in root's /tmp (mode 1777) is planted; one of root's or
    // of user 1000 is not.
    return (parent.st_mode & S_IWOTH) != 0 && owner != geteuid() && owner != 0 && owner != parent.st_uid;
}

bool plantedLinkOnWay(const WalkedPath& walked) {
    return std::any_of(walked.links.begin(), walked.links.end(),
                       [](const MetEntry& link) { return isPlanted(link.entry, link.parent); });
}

bool plantedEntry(const WalkedPath& walked) {
    return walked.existing && isPlanted(*walked.existing, walked.folderInfo);
}

bool plantedOnPath(const WalkedPath& walked) {
    return plantedLinkOnWay(walked) || plantedEntry(walked) || plantedAbove(walked.folder.get());
}

bool plantedOnPath(const std::string& path) {
    WalkedPath walked = walkPath(path);
    return walked.error == 0 && plantedOnPath(walked);
}

}  // namespace kx
