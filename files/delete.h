#pragma once
// Deleting files by name or by a pattern with the wildcards * and ?.
#include "console/text.h"

namespace kx {

// Deletes every ordinary file (no directory, no hidden dot-file) that `name`
// matches without regard to case. A name ending in ':', '\' or '/' means
// every file in that place. Errors: 5 empty name, 53 no match, 75 read-only
// file, 76 missing directory, others as the system reports them.
void deleteMatchingFiles(const Text& name, Where where);

}  // namespace kx
