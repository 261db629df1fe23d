#pragma once
// The line a user reads after an error stop in a folder without a settings
// file: which default settings file to copy there. Ours, outside the screen.
#include <optional>
#include <string>

namespace kx {

// The default settings file: `../../share/kovex/Kx.Set` from the program folder
// of an installed suite, else the build tree's `demo/Kx.Set` (found from the
// build's program folder); none when
// neither exists.
std::optional<std::string> defaultSettingsFile(const std::string& programDir);

// After an error stop (status 1) with no settings file in the current folder,
// writes one line to standard error naming the default to copy.
void hintMissingSettings(int status);

}  // namespace kx
