#include "editor/disk_stamp.h"

namespace kx {

// A name that reaches no file (empty, too long, through a missing folder)
// has no stamp: the save reports what is wrong with it, and the buffer stays.
FileStamp stampOnDisk(Console& console, const Text& name) {
    if (name.empty()) return {};
    try {
        return console.fileStamp(name);
    } catch (const RunError&) {
        return {};
    }
}

// A file removed meanwhile loses nothing when it is written again.
bool changedOnDisk(Console& console, const Text& name, const FileStamp& earlier) {
    const FileStamp now = stampOnDisk(console, name);
    return now.exists && now != earlier;
}

}  // namespace kx
