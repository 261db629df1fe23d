#pragma once
// The stamp of a file on disk, to notice that another program wrote it.
#include "console/file_services.h"

namespace kx {

// Links followed; exists=false when the file cannot be found.
FileStamp stampOfFile(const Text& path);

}  // namespace kx
