/*
 * Applies one ownership rule to a walked path and gives the uid of the first entry that breaks it.
 * Links met on the way are judged first, then the entry, then the final folder and its ancestors.
 * The first two steps use stats the walk already holds; only the climb opens folders.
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
std::optional<uid_t> plantedAbove(int folder) {
    UniqueFd at(openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat here {};
    if (!at.valid() || fstat(at.get(), &here) != 0) return std::nullopt;
    // At the root ".." is the root itself, so an equal device and inode end the climb.
    for (;;) {
        UniqueFd up(openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat parent {};
        if (!up.valid() || fstat(up.get(), &parent) != 0 || sameFile(here, parent)) return std::nullopt;
        if (isPlanted(here, parent)) return here.st_uid;
        at = std::move(up);
        here = parent;
    }
}

}  // namespace

// For uid 1000, an entry of uid 1001 in a root-owned folder of mode 1777 is planted; in one of
// mode 0755 it is not.
bool isPlanted(const struct stat& entry, const struct stat& parent) {
    const uid_t owner = entry.st_uid;
    return (parent.st_mode & S_IWOTH) != 0 && owner != geteuid() && owner != 0 && owner != parent.st_uid;
}

std::optional<uid_t> plantedLinkOnWay(const WalkedPath& walked) {
    auto link = std::find_if(walked.links.begin(), walked.links.end(),
                             [](const MetEntry& met) { return isPlanted(met.entry, met.parent); });
    if (link == walked.links.end()) return std::nullopt;
    return link->entry.st_uid;
}

std::optional<uid_t> plantedEntry(const WalkedPath& walked) {
    if (!walked.existing || !isPlanted(*walked.existing, walked.folderInfo)) return std::nullopt;
    return walked.existing->st_uid;
}

std::optional<uid_t> plantedOnPath(const WalkedPath& walked) {
    if (auto owner = plantedLinkOnWay(walked)) return owner;
    if (auto owner = plantedEntry(walked)) return owner;
    return plantedAbove(walked.folder.get());
}

bool plantedOnPath(const std::string& path) {
    WalkedPath walked = walkPath(path);
    return walked.error == 0 && plantedOnPath(walked).has_value();
}

}  // namespace kx
