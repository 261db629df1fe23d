#pragma once
// Rescue copies: new private files that never replace anything, for a
// buffer that could not (or must not) be written over its file.
#include <optional>
#include <string>
#include <vector>

#include "console/text.h"
#include "files/resolve.h"

namespace kx {

// A rescue copy: the folder it is in, its name there and host path, and the
// descriptor it is written through, until it is closed.
struct RescueFile {
    ResolvedFile file;
    UniqueFd fd;
};

// Where a copy for one file may go.
struct RescuePlace {
    const ResolvedFile* beside;  // the file's checked folder, or null where no copy may go there
    std::string fullPath;        // the file's absolute host path, which names the copy in the state folder
};

// The place for the file at the host path `path` (empty: "edkx" here),
// walked as a file to save is: beside it unless that walk fails, meets a
// link another user may have planted, or ends at a device, a FIFO or a
// socket. `walked` keeps the walk.
RescuePlace rescuePlaceFor(const std::string& path, ResolvedFile& walked);
// The place for a resolved file.
RescuePlace rescuePlaceFor(const ResolvedFile& file, bool beside);

// Writes `bytes` to a new copy, made mode 0600 and exclusively, and syncs
// it: "<name>.save" or the first free "<name>.save.N" beside the file; where
// its folder cannot take it, or the copy fails there for want of room or
// through the disk (ENOSPC, EDQUOT, EFBIG, EIO, the partial copy removed),
// the same in the user's state folder, named after the file's full path
// with '/' written as '%'. Returns the copy written, its descriptor closed;
// raises the error and leaves no copy where none could be written.
RescueFile writeRescueFile(const RescuePlace& place, const std::string& bytes, Where where);

// The user's state folder for rescue copies, checked (host/path_walk.h):
// $XDG_STATE_HOME/kovex when absolute, else $HOME/.local/state/kovex, else
// the same under the home of the user's passwd entry; the first that is a
// real folder of the user's that nobody else may write, missing folders made
// private where `create`. Its `error` is set when there is none.
ResolvedFile stateFolder(bool create);
// The name a copy of `fullPath` has in the state folder, without ".save",
// reversible and prefix-free: '/' as '%', a '%' as "\x25", a '\' as "\x5c";
// where that is too long a name, its end, '~' and 16 hex digits of a hash
// of the whole path.
std::string stateName(const std::string& fullPath);
// The name earlier releases gave (every '/' as '%', only the end of a long
// path), where it differs and can be told apart: for a path without '%'.
std::optional<std::string> oldStateName(const std::string& fullPath);

// Every rescue copy named for the file: "<name>.save" and "<name>.save.N"
// beside it and in the state folder, regular files of the user's; host
// paths as writeRescueFile gives them, with their stats.
struct FoundRescue {
    std::string path;
    struct stat info;
};
std::vector<FoundRescue> rescueCopiesOf(const ResolvedFile& file);

}  // namespace kx
