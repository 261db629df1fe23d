#include "files/trust.h"

#include <unistd.h>

namespace kx {

namespace {

bool trusted(const std::string& path, uid_t owner) {
    struct stat folder {};
    return owner == geteuid() || owner == 0 || (folderOf(path, folder) && (folder.st_mode & S_IWOTH) == 0);
}

}  // namespace

void checkTrusted(const ResolvedFile& file, Where where) {
    for (const auto& link : file.links)
        if (!trusted(link.path, link.owner)) raiseError(ACCESS_DENIED, where);
    if (file.existing && !trusted(file.path, file.existing->st_uid)) raiseError(ACCESS_DENIED, where);
}

}  // namespace kx
