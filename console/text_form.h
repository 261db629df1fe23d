#pragma once
// Judging a text file's form from its first bytes. Pure: bytes in memory.
#include <string_view>

#include "console/file_services.h"
#include "console/items.h"

namespace kx {

// The form `head`, the start of a file, shows. `cut` says the file goes on
// after it, so a multi-byte sequence may be cut at its end. In a UTF-8 locale
// (`utf8Locale`) valid UTF-8 is UTF-8 text, ASCII alone included; outside one
// it needs a multi-byte character. A byte-order mark makes UTF-8 text too.
TextForm textFormOfHead(std::string_view head, bool cut, bool utf8Locale);

// A head of a text that goes on after it and holds no line end leaves the
// line-end form to the first line end that follows: a first line longer than
// the head must not turn every line into one.
bool lineEndsFollowHead(std::string_view head, bool cut);
// The form a text's first line end shows: `first` is that line end's first
// byte, CR (CR LF, or a CR alone) or LF, or NO_BYTE for a text without one,
// which is one line in the form of a new file.
LineEnds lineEndsOfFirstEnd(int first);

}  // namespace kx
