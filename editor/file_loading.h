#pragma once
// Loading an existing file into the line buffer.
#include "editor/editor_context.h"

namespace kx {

// Reads `fileName` whole lines at a time, at most BUFFER_CAPACITY of them, each
// ended as the file's form says (a Unix text file's lines end at every LF). A
// UTF-8 text's lines hold its characters as code page 437 codes, and the lines
// that codes cannot say keep their bytes (see decodeUtf8Line). A file the
// buffer cannot hold faithfully (more than MAX_LINES lines, a line of more
// characters than the text limit, a Ctrl+Z before the last byte) is a long
// file and is never written.
void loadFile(EditorContext& ed);

}  // namespace kx
