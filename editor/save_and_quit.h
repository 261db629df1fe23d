#pragma once
// Escape on the editing screen: save and end the editor.
#include "editor/editor_context.h"

namespace kx {

// Writes the buffer over the file (never a long file) and ends the program.
// Returns, to go on editing, when the file changed on disk since editing began
// and the user did not confirm with a second Escape, or when the save failed:
// the buffer is kept, a rescue copy written where possible and the failure
// shown: the error report (with the file layer's note, if any), where the
// rescue copy went, and that Escape tries again.
void saveAndQuit(EditorContext& ed);

}  // namespace kx
