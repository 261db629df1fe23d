#pragma once
// The line a user reads on standard error after an error stop, once the
// terminal is restored: what failed in plain words, or, in a folder without a
// settings file, which default settings file to copy there.
#include <optional>
#include <string>

namespace kx {

// The default settings file: `../../share/kovex/Kx.Set` from the program folder
// of an installed suite, else the build tree's `demo/Kx.Set` (found from the
// build's program folder); none when
// neither exists.
std::optional<std::string> defaultSettingsFile(const std::string& programDir);

// After an error stop (status 1), writes one line to standard error: when the
// stop was the missing settings file, the default to copy; else the
// program's name and `errorWords`, each control character in them shown as '?'.
void writeErrorLine(int status, const std::string& errorWords);

}  // namespace kx
