#pragma once
// The stamp of a file on disk, to notice that another program wrote it.
#include "console/file_services.h"
#include "files/resolve.h"

namespace kx {

FileStamp stampOfFile(const ResolvedFile& file);

}  // namespace kx
