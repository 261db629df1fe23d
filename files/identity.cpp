#include "files/identity.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace kx {

namespace {

constexpr mode_t PERMISSION_BITS = 07777;

// A call that fills a buffer of the size it reports (the xattr calls):
// the bytes, or nothing with errno set.
template <class Call>
std::optional<std::string> sizedRead(Call call) {
    for (;;) {
        ssize_t size = call(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        ssize_t got = call(bytes.data(), bytes.size());
        if (got >= 0) return bytes.substr(0, static_cast<std::size_t>(got));
        if (errno != ERANGE) return std::nullopt;  // grew in between: ask again
    }
}

// The attribute names in a list from listxattr; none where the file system has none.
std::vector<std::string> namesIn(const std::optional<std::string>& list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (std::size_t at = 0; at < list->size();) {
        std::size_t end = list->find('\0', at);
        names.push_back(list->substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Security labels are the system's to give; a refusal there is no loss.
bool ignorable(const std::string& name, int osError) {
    return name.starts_with("security.") && (osError == EPERM || osError == ENOTSUP);
}

bool copyAttributes(int fd, const std::string& oldPath) {
    auto wanted = namesIn(sizedRead([&](char* b, std::size_t n) { return listxattr(oldPath.c_str(), b, n); }));
    auto present = namesIn(sizedRead([&](char* b, std::size_t n) { return flistxattr(fd, b, n); }));
    bool kept = true;
    for (const auto& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && fremovexattr(fd, name.c_str()) != 0)
            kept = kept && ignorable(name, errno);
    for (const auto& name : wanted) {
        auto value = sizedRead([&](char* b, std::size_t n) { return getxattr(oldPath.c_str(), name.c_str(), b, n); });
        if (!value || fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0)
            kept = kept && ignorable(name, errno);
    }
    return kept;
}

}  // namespace

bool takeIdentity(int fd, const std::string& oldPath, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (fchmod(fd, old.st_mode & PERMISSION_BITS) != 0) return false;
    bool attributesKept = copyAttributes(fd, oldPath);
    struct stat now {};
    return fstat(fd, &now) == 0 && attributesKept && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & PERMISSION_BITS) == (old.st_mode & PERMISSION_BITS);
}

}  // namespace kx
