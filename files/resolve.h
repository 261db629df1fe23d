#pragma once
// The one resolver for the files that are read and replaced: the path walked
// once by descriptors (host/path_walk.h), the entry a name means found in its
// folder without regard to case (names.h), then what is there. Everything
// done to the file afterwards is relative to the folder descriptor.
#include <sys/stat.h>

#include "console/text.h"
#include "host/path_walk.h"
#include "host/same_file.h"

namespace kx {

using ResolvedFile = WalkedPath;

// Why a resolved file is not to be opened: the walk failed (its error), a
// link on the way or at the end that another user may have planted
// (host/planted.h), or something there that is not a regular file (a
// folder, a FIFO, a device, a socket), which is never opened.
enum class Refusal { None, WalkFailed, PlantedLink, NotRegular };
Refusal refusalOf(const ResolvedFile& file);

// Raises 75 for a link on the way that another user may have planted
// (host/planted.h), and 75 at once for anything there that is not a regular
// file (a folder, a FIFO, a device, a socket), which is never opened; the
// walk's own failures as the system reports them.
ResolvedFile resolveFile(const Text& name, Where where);

}  // namespace kx
