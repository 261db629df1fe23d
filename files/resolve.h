#pragma once
// The one resolver for the files that are read and replaced: the entry a
// name means (names.h), then its chain of symbolic links, then what is there.
#include <sys/stat.h>

#include <optional>
#include <string>

#include "console/text.h"

namespace kx {

struct ResolvedFile {
    std::string path;                     // host path, links followed
    std::optional<struct stat> existing;  // the regular file there, if any
};

// Raises 75 for a link that the protected-symlinks rule refuses, at any hop:
// a link in a sticky world-writable folder owned by neither the user nor the
// folder's owner; and 75 at once for anything there that is not a regular
// file (a folder, a FIFO, a device, a socket), which is never opened.
ResolvedFile resolveFile(const Text& name, Where where);

// The folder part of a host path ("." for none) is sticky and world-writable.
bool inStickyWorldWritableFolder(const std::string& path, struct stat& folder);

}  // namespace kx
