#pragma once
// The analyses' private temporaries on disk (console/scratch_file.h).
#include <memory>

#include "console/scratch_file.h"

namespace kx {

// Unnamed (O_TMPFILE) in $TMPDIR, else /tmp; where the file system cannot,
// made 0600 under a unique name and unlinked at once. Throws RunError.
std::unique_ptr<ScratchFile> newDiskScratchFile();

}  // namespace kx
