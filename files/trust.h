#pragma once
// Files whose contents steer a program must come from someone trusted.
#include "files/resolve.h"

namespace kx {

// Raises 75 when any entry on the file's resolved path, from the root down
// (folders, links, the file), may have been planted by another user, and
// when the file or its folder belongs to another user and the folder is not
// trusted (host/trusted_folder.h).
void checkTrusted(const ResolvedFile& file, Where where);

}  // namespace kx
