#pragma once
// A path resolved once, by descriptors: each part opened below the last with
// O_PATH and O_NOFOLLOW, each link read and followed by hand. What is done
// afterwards is done relative to the final folder's descriptor, so that
// nobody can redirect it by renaming a folder on the way or swapping it for
// a link.
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/unique_fd.h"

namespace kx {

// An entry opened on the way, with the folder it was found in.
struct MetEntry {
    struct stat entry;
    struct stat parent;
};

struct WalkedPath {
    UniqueFd folder;         // the final folder (O_PATH: list or sync it through openat(folder, "."))
    struct stat folderInfo;  // its stat
    std::string name;        // the entry in it
    std::string path;        // a host path of the entry with its links replaced, for messages
    std::optional<struct stat> existing;  // the entry, when there is one (never a link)
    std::vector<MetEntry> links;          // the links followed, in order
    int error = 0;                        // an errno: the walk failed and the rest is unset
};

// Chooses the entry meant by the path's own last part (not a link's) in the
// open folder; the part itself when it has nothing better.
using EntryChooser = std::function<std::string(int folder, const std::string& part)>;

// Walks `path`. A last part that is a folder gives EISDIR, a path ending in
// '/' too; more than 40 links ELOOP.
WalkedPath walkPath(const std::string& path, const EntryChooser& choose = {});

// Walks to the folder `path` itself (`folder` is it, `name` empty), with
// `create` making each missing folder on the way with mode 0700. Its last
// part must be a real folder: a link there gives ELOOP.
WalkedPath walkToFolder(const std::string& path, bool create);

// Walks of many entries in a few folders, as a run over the texts of a
// folder makes: each folder is walked once and held, and an entry's path in
// it is walked on from the held descriptor once a stat of the folder's path
// shows that it still names that folder. A path without a folder, or with
// one that cannot be held (a link, one that is not there), is walked whole.
// The walks may run on several threads at once.
class FolderWalks {
public:
    WalkedPath walkPath(const std::string& path);

private:
    struct Folder {
        std::string path;  // as written, to its last '/'
        WalkedPath walked;
    };
    std::shared_ptr<const Folder> folderOf(const std::string& path);

    std::mutex lock_;
    std::shared_ptr<const Folder> last_;
};

// The absolute path of an open folder, from /proc, also of one removed since;
// empty when unknown.
std::string folderPath(int folder);

}  // namespace kx
