#pragma once
// The one hint that work was rescued: a rescue copy of the loaded file that
// is newer than the file itself.
#include "editor/editor_context.h"

namespace kx {

// For a loaded file (choice "2"), shows "Rescue copy <name> is newer than
// this file" under the file name, in prompt colours, and waits for a key;
// nothing when there is no such copy.
void noticeNewerRescue(EditorContext& ed);

}  // namespace kx
