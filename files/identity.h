#pragma once
// The identity of a file that a replacement must keep: owner, group,
// permission bits and extended attributes (which carry the ACLs).
#include <sys/stat.h>

#include <string>

namespace kx {

// Gives the new file `fd` the identity of the old file at `oldPath`
// (`old` its stat), before a byte is written: owner and group first (which
// clears set-id bits), else the group alone; then the bits; then the
// attributes, made equal to the old set. True when fstat then shows the
// old owner, group and bits and every attribute was kept.
bool takeIdentity(int fd, const std::string& oldPath, const struct stat& old);

}  // namespace kx
