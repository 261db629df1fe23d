#pragma once
// Judging a text file's form from its first bytes. Pure: bytes in memory.
#include <string_view>

#include "console/file_services.h"

namespace kx {

// The form `head`, the start of a file, shows. `cut` says the file goes on
// after it, so a multi-byte sequence may be cut at its end.
TextForm textFormOfHead(std::string_view head, bool cut);

}  // namespace kx
