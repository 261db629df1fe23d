#include "files/identity.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "files/errors.h"
#include "files/system_calls.h"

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

// The attribute names in a list from listxattr.
std::vector<std::string> namesIn(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Security labels are the system's to give; a refusal there is no loss.
bool ignorable(const std::string& name, int osError) {
    return name.starts_with("security.") && (osError == EPERM || osError == ENOTSUP);
}

// The old file's attributes read through /proc from a descriptor of the
// entry that was checked: a name (nothing where the file system has none),
// or nothing with `lost` set where they cannot be read.
class OldAttributes {
public:
    OldAttributes(const ResolvedFile& file, Where where) : where_(where) {
        fd_.reset(openat(file.folder.get(), file.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!fd_.valid() || fstat(fd_.get(), &info) != 0 || !sameFile(info, *file.existing)) {
            lost = true;
            return;
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_.get());
        auto list = sizedRead([&](char* b, std::size_t n) { return fileSystemCalls().listxattr(path_.c_str(), b, n); });
        if (list)
            names = namesIn(*list);
        else
            judge(errno);
    }

    // The value of `name`, or nothing where it went meanwhile or is lost.
    std::optional<std::string> value(const std::string& name) {
        auto value = sizedRead([&](char* b, std::size_t n) { return getxattr(path_.c_str(), name.c_str(), b, n); });
        if (!value && errno != ENODATA) judge(errno);
        return value;
    }

    std::vector<std::string> names;
    bool lost = false;

private:
    void judge(int osError) {
        if (osError == EIO) raiseFileError(osError, path_, where_);
        if (osError != ENOTSUP) lost = true;
    }

    UniqueFd fd_;
    std::string path_;
    Where where_;
};

bool copyAttributes(int fd, const ResolvedFile& file, Where where) {
    OldAttributes old(file, where);
    if (old.lost) return false;
    auto present = sizedRead([&](char* b, std::size_t n) { return flistxattr(fd, b, n); });
    bool kept = true;
    for (const auto& name : present ? namesIn(*present) : std::vector<std::string>{})
        if (std::find(old.names.begin(), old.names.end(), name) == old.names.end() && fremovexattr(fd, name.c_str()) != 0)
            kept = kept && ignorable(name, errno);
    for (const auto& name : old.names) {
        auto value = old.value(name);
        if (value && fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0)
            kept = kept && ignorable(name, errno);
    }
    return kept && !old.lost;
}

}  // namespace

bool takeIdentity(int fd, const ResolvedFile& file, Where where) {
    const struct stat& old = *file.existing;
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    const bool attributesKept = copyAttributes(fd, file, where);
    if (fileSystemCalls().fchmod(fd, old.st_mode & PERMISSION_BITS) != 0) return false;
    struct stat now {};
    return fstat(fd, &now) == 0 && attributesKept && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & PERMISSION_BITS) == (old.st_mode & PERMISSION_BITS);
}

}  // namespace kx
