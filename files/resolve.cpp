/*
 * Finds the file a name means and refuses what must not be opened. resolveFile turns the name into
 * a host path, walks it with entryMeant to pick the entry, and passes the result to checked. That
 * raises for whatever refusalOf finds, or gives the walked path back.
 */
#include "files/resolve.h"

#include "console/error_words.h"
#include "files/errors.h"
#include "files/names.h"
#include "host/host_names.h"
#include "host/planted.h"

namespace kx {

namespace {

ResolvedFile checked(ResolvedFile file, const std::string& path, Where where) {
    switch (refusalOf(file)) {
        case Refusal::None: return file;
        case Refusal::WalkFailed: raiseFileError(file.error, path, where);
        case Refusal::PlantedLink: raiseRefusedFile(path, plantedReason(*plantedLinkOnWay(file)), where);
        case Refusal::NotRegular: raiseRefusedFile(path, NOT_A_REGULAR_FILE, where);
    }
    return file;
}

}  // namespace

Refusal refusalOf(const ResolvedFile& file) {
    if (file.error != 0) return Refusal::WalkFailed;
    if (plantedLinkOnWay(file)) return Refusal::PlantedLink;
    // A path with nothing at its end has no `existing` and gives None, so a file yet to be made is
    // not refused here.
    if (file.existing && !S_ISREG(file.existing->st_mode)) return Refusal::NotRegular;
    return Refusal::None;
}

ResolvedFile resolveFile(const Text& name, Where where) {
    const std::string path = hostName(name);
    return checked(walkPath(path, entryMeant), path, where);
}

}  // namespace kx
