#pragma once
// Judging a text file's form from its first bytes. Pure: bytes in memory.
#include <string_view>

#include "console/file_services.h"

namespace kx {

// The form `head`, the start of a file, shows. `cut` says the file goes on
// after it, so a multi-byte sequence may be cut at its end. In a UTF-8 locale
// (`utf8Locale`) valid UTF-8 is UTF-8 text, ASCII alone included; outside one
// it needs a multi-byte character. A byte-order mark makes UTF-8 text too.
TextForm textFormOfHead(std::string_view head, bool cut, bool utf8Locale);

}  // namespace kx
