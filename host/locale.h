#pragma once
// What the host's locale says about text leaving the programs.

namespace kx {

// The character type of the current locale (after setlocale) is UTF-8.
bool localeIsUtf8();

}  // namespace kx
