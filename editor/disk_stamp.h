#pragma once
// The stamp of the file being edited, for noticing another program's write.
#include "console/console.h"

namespace kx {

// The stamp of the file `name` names now; a name that reaches no file has none.
FileStamp stampOnDisk(Console& console, const Text& name);

// True when a file stands under `name` and it is not the one stamped `earlier`.
bool changedOnDisk(Console& console, const Text& name, const FileStamp& earlier);

}  // namespace kx
