#include "host/path_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

#include "host/proc_link.h"

namespace kx {

namespace {

constexpr int MAX_LINK_HOPS = 40;
constexpr int PART_FLAGS = O_PATH | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t PRIVATE = 0700;

std::deque<std::string> partsOf(const std::string& path) {
    std::deque<std::string> parts;
    // Runs of slashes and a trailing one give no empty parts: "/a//b/" becomes "a", "b". After the
    // last part `at` is one past the size, which ends the loop.
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        if (slash > at) parts.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return parts;
}

UniqueFd openStart(bool absolute) {
    return UniqueFd(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::optional<std::string> linkTarget(int link) {
    char target[PATH_MAX];
    ssize_t length = readlinkat(link, "", target, sizeof target);
    if (length < 0) return std::nullopt;
    // readlinkat cuts a long target without an error, so a completely filled buffer counts as too
    // long.
    if (length == 0 || static_cast<std::size_t>(length) == sizeof target) {
        errno = length == 0 ? ENOENT : ENAMETOOLONG;
        return std::nullopt;
    }
    return std::string(target, static_cast<std::size_t>(length));
}

// The folder the walk ended in, held by its O_PATH descriptor: what is to
// be listed or synced there is opened relative to it.
bool settle(WalkedPath& walked, UniqueFd folder, std::string name, const std::string& done) {
    walked.folder = std::move(folder);
    if (fstat(walked.folder.get(), &walked.folderInfo) != 0) return false;
    // The name has to be copied into the path before the next line moves it away.
    walked.path = done + name;
    walked.name = std::move(name);
    return true;
}

WalkedPath failed(int error) {
    WalkedPath walked{};
    walked.error = error;
    return walked;
}

enum class Goal { Entry, Folder, NewFolder };

// One part below `folder`, never followed; with `create`, a missing folder is made first.
UniqueFd openPart(int folder, const std::string& name, bool create) {
    UniqueFd part(openat(folder, name.c_str(), PART_FLAGS));
    // The second open is needed because mkdirat gives no descriptor. If mkdirat fails, its errno
    // is the one the caller sees.
    if (!part.valid() && errno == ENOENT && create && mkdirat(folder, name.c_str(), PRIVATE) == 0)
        part.reset(openat(folder, name.c_str(), PART_FLAGS));
    return part;
}

// Puts the target of the link `link` before the parts still to walk; an
// absolute one starts again at the root. 0, else the errno.
int expandLink(int link, UniqueFd& current, std::string& done, std::deque<std::string>& rest) {
    // A relative target leaves `current` alone, as it is already the folder holding the link. With
    // "b" still to walk, a link to "x/y" leaves "x", "y", "b".
    auto target = linkTarget(link);
    if (!target) return errno;
    if (target->starts_with('/')) {
        current = openStart(true);
        if (!current.valid()) return errno;
        done = "/";
    }
    auto parts = partsOf(*target);
    rest.insert(rest.begin(), parts.begin(), parts.end());
    return 0;
}

// Where a walk goes on from: a folder reached, the path to it, the links met on the way.
struct WalkStart {
    UniqueFd folder;
    std::string done;
    std::vector<MetEntry> links;
};

// Walks the parts `rest` from `start`.
WalkedPath walkOn(WalkStart start, std::deque<std::string> rest, bool endsAsFolder, const EntryChooser& choose, Goal goal) {
    UniqueFd current = std::move(start.folder);
    std::string done = std::move(start.done);
    bool ownLast = true;  // the last part is the path's own, not a link's
    int hops = static_cast<int>(start.links.size());
    WalkedPath walked{};
    walked.links = std::move(start.links);
    while (!rest.empty()) {
        std::string part = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty() && !endsAsFolder;
        if (part == "." && !last) continue;
        std::string name = last && ownLast && choose ? choose(current.get(), part) : part;
        UniqueFd next = openPart(current.get(), name, goal == Goal::NewFolder);
        if (!next.valid()) {
            if (errno != ENOENT || !last) return failed(errno);
            if (!settle(walked, std::move(current), std::move(name), done)) return failed(errno);
            return walked;
        }
        struct stat entry {}, parent {};
        if (fstat(next.get(), &entry) != 0 || fstat(current.get(), &parent) != 0) return failed(errno);
        if (S_ISLNK(entry.st_mode) && last && goal != Goal::Entry) return failed(ELOOP);
        if (S_ISLNK(entry.st_mode)) {
            if (++hops > MAX_LINK_HOPS) return failed(ELOOP);
            walked.links.push_back({entry, parent});
            if (int error = expandLink(next.get(), current, done, rest)) return failed(error);
            if (last) ownLast = false;
            continue;
        }
        if (last && goal != Goal::Entry) {
            if (!S_ISDIR(entry.st_mode)) return failed(ENOTDIR);
            if (!settle(walked, std::move(next), "", done + name)) return failed(errno);
            return walked;
        }
        if (last) {
            if (S_ISDIR(entry.st_mode)) return failed(EISDIR);
            walked.existing = entry;
            if (!settle(walked, std::move(current), std::move(name), done)) return failed(errno);
            return walked;
        }
        if (!S_ISDIR(entry.st_mode)) return failed(ENOTDIR);
        current = std::move(next);
        done += name + "/";
    }
    return failed(EISDIR);
}

WalkedPath walk(const std::string& path, const EntryChooser& choose, Goal goal) {
    const bool absolute = path.starts_with('/');
    UniqueFd start = openStart(absolute);
    if (!start.valid()) return failed(errno);
    return walkOn({std::move(start), absolute ? "/" : "", {}}, partsOf(path), goal == Goal::Entry && path.ends_with('/'),
                  choose, goal);
}

}  // namespace

WalkedPath walkPath(const std::string& path, const EntryChooser& choose) { return walk(path, choose, Goal::Entry); }

WalkedPath walkToFolder(const std::string& path, bool create) {
    return walk(path, {}, create ? Goal::NewFolder : Goal::Folder);
}

namespace {

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The entry `name` of the walked folder, walked on from it as the whole walk would.
WalkedPath walkInFolder(const WalkedPath& folder, const std::string& name) {
    UniqueFd start(fcntl(folder.folder.get(), F_DUPFD_CLOEXEC, 0));
    if (!start.valid()) return failed(errno);
    return walkOn({std::move(start), folder.path + "/", folder.links}, {name}, false, {}, Goal::Entry);
}

}  // namespace

std::shared_ptr<const FolderWalks::Folder> FolderWalks::folderOf(const std::string& path) {
    std::shared_ptr<const Folder> held;
    {
        const std::lock_guard guard(lock_);
        held = last_;
    }
    if (held && held->path == path) {
        if (held->walked.error != 0) return nullptr;  // a folder its paths are walked whole in
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && sameInode(now, held->walked.folderInfo)) return held;
    }
    Folder walked{path, walkToFolder(path, false)};
    // A missing folder's walk ends in the folder above it.
    if (walked.walked.error == 0 && !walked.walked.name.empty()) walked.walked.error = ENOENT;
    auto made = std::make_shared<const Folder>(std::move(walked));
    {
        const std::lock_guard guard(lock_);
        last_ = made;
    }
    return made->walked.error == 0 ? made : nullptr;
}

WalkedPath FolderWalks::walkPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // A folder of its own, "/x" (the root has no walk of its own), "." and
    // "..", and a folder named "." (which the whole walk passes over) are walked whole.
    const std::string folderPart = path.substr(0, slash == std::string::npos ? 0 : slash + 1);
    if (folderPart.size() < 2 || name.empty() || name == "." || name == ".." || folderPart == "./" ||
        folderPart.ends_with("/./"))
        return kx::walkPath(path);
    const std::shared_ptr<const Folder> folder = folderOf(folderPart);
    return folder ? walkInFolder(folder->walked, name) : kx::walkPath(path);
}

std::string folderPath(int folder) {
    return procLinkPath("/proc/self/fd/" + std::to_string(folder)).value_or(std::string{});
}

}  // namespace kx
