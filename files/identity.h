#pragma once
// The identity of a file that a replacement must keep: owner, group,
// permission bits and extended attributes (which carry the ACLs).
#include "console/text.h"
#include "files/resolve.h"

namespace kx {

// Gives the new private file `fd` the identity of the old `file`, before a
// byte is written, in an order that never opens it to anyone the old file
// shut out: owner and group first (else the group alone); then the
// attributes, made equal to the old set; then the bits, set-id bits
// included; then fstat to check. True when the old owner, group, bits and
// every attribute were kept. A media error reading the old attributes raises
// 72: a failing disk is no place for a rewrite in place.
bool takeIdentity(int fd, const ResolvedFile& file, Where where);

}  // namespace kx
