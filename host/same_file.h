#pragma once
// Whether two stats are of one file.
#include <sys/stat.h>

namespace kx {

// Both name the same file (device and inode).
inline bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace kx
