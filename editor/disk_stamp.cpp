#include "editor/disk_stamp.h"

namespace kx {

FileStamp stampOnDisk(Console& console, const Text& name) { return name.empty() ? FileStamp{} : console.fileStamp(name); }

// A file removed meanwhile loses nothing when it is written again.
bool changedOnDisk(Console& console, const Text& name, const FileStamp& earlier) {
    const FileStamp now = stampOnDisk(console, name);
    return now.exists && now != earlier;
}

}  // namespace kx
