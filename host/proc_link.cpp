/*
 * Reads the link's text and refuses one that is not absolute or may have been cut.
 */
#include "host/proc_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string_view>

namespace kx {

std::optional<std::string> procLinkPath(const std::string& link) {
    constexpr std::string_view REMOVED = " (deleted)";
    char target[PATH_MAX];
    ssize_t length = readlink(link.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target || target[0] != '/') return std::nullopt;
    std::string path(target, static_cast<std::size_t>(length));
    struct stat entry {};
    // A name may itself end in " (deleted)", so the mark goes only when the entry reached through
    // the link has no names left.
    if (path.ends_with(REMOVED) && stat(link.c_str(), &entry) == 0 && entry.st_nlink == 0)
        path.resize(path.size() - REMOVED.size());
    return path;
}

}  // namespace kx
