#include "files/resolve.h"

#include <cerrno>

#include "files/errors.h"
#include "files/names.h"
#include "host/host_names.h"
#include "host/planted.h"

namespace kx {

namespace {

ResolvedFile checked(ResolvedFile file, const std::string& path, Where where) {
    if (file.error != 0) raiseFileError(file.error, path, where);
    if (plantedLinkOnWay(file) || (file.existing && !S_ISREG(file.existing->st_mode)))
        raiseFileError(EACCES, path, where);
    return file;
}

}  // namespace

ResolvedFile resolveFile(const Text& name, Where where) {
    const std::string path = hostName(name);
    return checked(walkPath(path, entryMeant), path, where);
}

}  // namespace kx
