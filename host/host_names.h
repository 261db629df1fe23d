#pragma once
// File names at the boundary to the host: the programs' texts are code page
// 437, the host's names are bytes in the locale's encoding. In a UTF-8 locale
// the bytes 0x80..0xFF of a name become their characters in UTF-8; 0x00..0x7F
// and every name outside a UTF-8 locale pass unchanged.
#include <optional>
#include <string>

#include "console/text.h"

namespace kx {

// The host's form of a program name.
std::string hostName(const Text& name);
// The program's form of a host name; nothing when the name holds a character
// that code page 437 lacks or is no valid UTF-8 (in a UTF-8 locale).
std::optional<Text> programName(const std::string& host);
// programName, else the host's bytes as they are: what a name is compared
// with and shown as.
Text shownName(const std::string& host);

}  // namespace kx
