#pragma once
// Rescue copies: new private files that never replace anything, for a
// buffer that could not (or must not) be written over its file.
#include "console/text.h"

namespace kx {

struct RescueFile {
    int fd;
    Text path;
};

// Creates, mode 0600 and exclusively, "<name>.save" or the first free
// "<name>.save.N"; an empty name gives "edkx.save". Where the file's folder
// cannot take it, the copy goes to the user's state folder instead.
RescueFile createRescueFile(const Text& name, Where where);

}  // namespace kx
