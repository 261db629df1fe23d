#pragma once
// Writing the buffer: over its file, to a rescue copy, and the rescue when
// the terminal goes away.
#include "editor/editor_context.h"

namespace kx {

// Writes lines 1..lineCount to `name`, a line of one blank as an empty line,
// each ended with CR LF, or with LF in a Unix text file. A UTF-8 text is
// written as UTF-8: a loaded line the user left alone as its bytes, its
// byte-order mark first. The file layer writes beside the target and renames
// it over only once everything is on disk, so a failed write leaves the old
// file as it was.
void writeBuffer(Console& console, const EditorState& s, const Text& name);

// Writes the buffer as writeBuffer does to a new private rescue copy for
// `fileName` (see Console::openRescue) and returns the copy's name.
Text writeRescue(Console& console, const EditorState& s);

// The terminal is gone: the buffer goes to a new private rescue copy,
// "<fileName>.save" beside the file or the next free number, never over the
// file nor over an older copy; a long file is not written. An insertion in progress counts
// as ended by Escape: its typed text is kept as a line, an empty entry is dropped.
void saveOnHangUp(EditorContext& ed);

}  // namespace kx
