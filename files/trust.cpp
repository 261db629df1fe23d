#include "files/trust.h"

#include <unistd.h>

#include "files/names.h"

namespace kx {

void checkTrusted(const InputFile& file, Where where) {
    struct stat folder {};
    uid_t owner = file.info().st_uid;
    if (owner == geteuid() || owner == 0) return;
    if (stat(directoryPath(splitName(file.path()).directory).c_str(), &folder) != 0 || (folder.st_mode & S_IWOTH))
        raiseError(ACCESS_DENIED, where);
}

}  // namespace kx
