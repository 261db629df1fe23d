#pragma once
// Writing the buffer: the Escape save that ends the editor, and the rescue copy
// written when the terminal goes away.
#include "editor/editor_context.h"

namespace kx {

// Writes lines 1..lineCount as CR LF lines to `name`, a line of one blank as an
// empty line. The file layer writes beside the target and renames it over only
// once everything is on disk, so a failed write leaves the old file as it was.
void writeBuffer(Console& console, const EditorState& s, const Text& name);

// Escape: writes the buffer over the file (never a long file) and ends the program.
[[noreturn]] void saveAndQuit(EditorContext& ed);

// The terminal is gone: the buffer goes to a new private rescue copy,
// "<fileName>.save" beside the file or the next free number, never over the
// file nor over an older copy; a long file is not written. An insertion in progress counts
// as ended by Escape: its typed text is kept as a line, an empty entry is dropped.
void saveOnHangUp(EditorContext& ed);

}  // namespace kx
