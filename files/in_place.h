#pragma once
// Rewriting a file in place, for when a rename cannot keep what the file is
// (its owner, group or ACLs, its other hard links, or a folder the user may
// not write): not atomic, so guarded by a rescue copy and a reservation.
#include <string>

#include "console/text.h"

namespace kx {

// Writes a private rescue copy of `bytes` for `path` first (where some
// folder can take it); reserves the
// room (61 with the file untouched when there is none); writes `bytes` over
// the open file `fd` from the start, truncates and syncs; then removes the
// copy. A failure after the file was touched keeps the copy, and its error
// report says that the file may be incomplete and where the copy is.
void rewriteInPlace(int fd, const std::string& path, const std::string& bytes, Where where);

}  // namespace kx
