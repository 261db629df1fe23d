#pragma once
// The editor's load of any file, and the save of what it loaded.
#include "console/text.h"

namespace kx::fuzz {

// Loads `file` as the editor does and checks the lines against the whole-line
// rules; a file that is not a long file is saved, and the saved bytes must be
// the line-end form of the loaded lines. Saved once, a text is settled:
// loading and saving it again writes the same bytes.
void checkEditorRoundTrip(const Text& file);

}  // namespace kx::fuzz
