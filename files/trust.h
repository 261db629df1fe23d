#pragma once
// Files whose contents steer a program must come from someone trusted.
#include "files/resolve.h"

namespace kx {

// Raises 75 for a file that lies in a world-writable folder and is owned by
// neither the user nor root, or is reached through a link that does: anyone
// could have put it there.
void checkTrusted(const ResolvedFile& file, Where where);

}  // namespace kx
