#pragma once
// What the suite runs or takes a command from (a Kx.Set, a module or an
// editor program found in the current folder) must be the user's or root's,
// in a folder of the user's or root's, as version-control tools refuse a
// repository that another user owns; unless the user trusts that folder by
// naming it in TRUSTED_FOLDERS_VARIABLE.
#include <string>

#include "host/path_walk.h"

namespace kx {

// Folders, colon-separated, whose files the user trusts whoever owns them.
// Each is walked to the folder it names and compared by device and inode, so
// that neither "..", a link nor a second name widens the trust; a relative
// one names no folder.
inline constexpr const char* TRUSTED_FOLDERS_VARIABLE = "KX_TRUSTED_FOLDERS";

// Why the entry `walked` is refused, in plain words, when it or the folder it
// lies in belongs to someone other than the user or root and that folder is
// not trusted: the owner, and how to trust the folder. Empty when it may be
// used.
std::string untrustedOwnerReason(const WalkedPath& walked);

}  // namespace kx
