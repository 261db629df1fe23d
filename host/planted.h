#pragma once
// Squatting in shared folders: the one rule for an entry another user may
// have planted, and its two checks. It guards world-writable places; it is
// no rule about ownership, so a folder is never refused for its owner alone.
#include <sys/stat.h>

#include <optional>
#include <string>

#include "host/path_walk.h"

namespace kx {

// Planted: the parent folder is world-writable (sticky or not) and the
// entry's owner is neither the user, nor root, nor the parent's owner.
bool isPlanted(const struct stat& entry, const struct stat& parent);

// Each check on a walked path gives the owner of the first planted entry it
// finds, for the reason shown; nothing when there is none.

// For what the programs run or trust: any entry met on the way, the folders
// above the starting folder, the links and the entry itself.
std::optional<uid_t> plantedOnPath(const WalkedPath& walked);
// The same for a host path, walked here; false where it cannot be walked
// (the caller's own open then reports the path).
bool plantedOnPath(const std::string& path);

// For a file to edit or a rescue copy, as the kernel's protected_symlinks
// and protected_regular rules judge it: a link on the way, or the entry itself.
std::optional<uid_t> plantedLinkOnWay(const WalkedPath& walked);
std::optional<uid_t> plantedEntry(const WalkedPath& walked);

}  // namespace kx
