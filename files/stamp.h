#pragma once
// The stamp of a file on disk, to notice that another program wrote it.
#include <sys/stat.h>

#include "console/file_services.h"

namespace kx {

FileStamp stampOf(const struct stat& info);

}  // namespace kx
