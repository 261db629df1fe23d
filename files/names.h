#pragma once
// File names on disk: the directory part of a name, the folder's entries,
// and finding the entry a name means (case and wildcards: console/name_case.h).
#include <optional>
#include <string>
#include <vector>

#include "console/name_case.h"
#include "console/text.h"

namespace kx {

// The directory to open for `directory` of NameParts: "." when empty.
Text directoryPath(const Text& directory);
// The entry names of a directory (host names), or nothing (errno set) when
// it cannot be read.
std::optional<std::vector<std::string>> directoryEntries(const std::string& directory);
// The same for an open folder (one opened with O_PATH too), listed through a
// descriptor of its own.
std::optional<std::vector<std::string>> directoryEntries(int folder);

// The host path of the entry that `name` names: the entry of exactly that
// name, else one that differs only in case; `name` in the host's form when
// none exists. Directory parts of `name` are kept as given.
std::string resolveFileName(const Text& name);
// The same for one part `part` (the host's form) in the open folder `folder`.
std::string entryMeant(int folder, const std::string& part);

}  // namespace kx
