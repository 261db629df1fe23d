#pragma once
// The paths that /proc's links name: of an open descriptor, of this program.
#include <optional>
#include <string>

namespace kx {

// The absolute path the link names, without the " (deleted)" the kernel adds
// once the entry has lost its last name (a folder removed, a program replaced
// by an upgrade): it is no part of the name. Nothing when unknown.
std::optional<std::string> procLinkPath(const std::string& link);

}  // namespace kx
