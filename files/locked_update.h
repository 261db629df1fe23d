#pragma once
// A file that several sessions change, each read, change and rename done
// under one lock, so that a change made meanwhile is merged, never
// overwritten.
#include <string>

#include "console/text_files.h"

namespace kx {

// See TextFiles::updateLocked.
void updateLocked(const std::string& path, const LockedChange& change);

}  // namespace kx
