#pragma once
// Rescue copies: new private files that never replace anything, for a
// buffer that could not (or must not) be written over its file.
#include <optional>
#include <string>

#include "console/text.h"

namespace kx {

struct RescueFile {
    int fd;
    std::string path;  // host path
};

// $XDG_STATE_HOME/kovex/ (an absolute XDG_STATE_HOME only), else
// ~/.local/state/kovex/, created private where missing; empty when neither.
std::string stateFolder();

// Creates, mode 0600 and exclusively, "<path>.save" or the first free
// "<path>.save.N" (host paths); an empty path gives "edkx.save". Where the
// file's folder cannot take it (no new file there, or a full disk), the copy
// goes to the user's state folder.
RescueFile createRescueFile(const std::string& path, Where where);
// The same, or nothing (errno set) where no folder can take it.
std::optional<RescueFile> tryCreateRescueFile(const std::string& path);

}  // namespace kx
