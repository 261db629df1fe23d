#pragma once
// The one resolver for the files that are read and replaced: the entry a
// name means (names.h), then every symbolic link on the way to it, then what
// is there.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "console/text.h"

namespace kx {

// A symbolic link passed on the way, folders' links included.
struct PassedLink {
    std::string path;  // host path of the link itself
    uid_t owner;
};

struct ResolvedFile {
    std::string path;                     // host path, free of links
    std::optional<struct stat> existing;  // the regular file there, if any
    std::vector<PassedLink> links;
};

// Raises 75 for a link that may have been planted (mayBePlanted), at any
// hop; and 75 at once for anything there that is not a regular file (a
// folder, a FIFO, a device, a socket), which is never opened.
ResolvedFile resolveFile(const Text& name, Where where);

// Both name the same file (device and inode).
bool sameFile(const struct stat& a, const struct stat& b);
// The folder that holds the entry `path` (host path); false when it cannot be read.
bool folderOf(const std::string& path, struct stat& folder);
// An entry another user may have planted: one in a sticky world-writable
// folder owned by neither the user nor the folder's owner (the rule of the
// kernel's protected_symlinks and protected_regular, kept for root too).
bool mayBePlanted(const std::string& path, uid_t owner);

}  // namespace kx
