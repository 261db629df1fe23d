/*
 * Two tests in order, the first failure raising: a planted entry on the path, then the owner,
 * where an empty reason means no objection.
 */
#include "files/trust.h"

#include "console/error_words.h"
#include "files/errors.h"
#include "host/planted.h"
#include "host/trusted_folder.h"

namespace kx {

void checkTrusted(const ResolvedFile& file, Where where) {
    if (auto owner = plantedOnPath(file)) raiseRefusedFile(file.path, plantedReason(*owner), where);
    if (const std::string reason = untrustedOwnerReason(file); !reason.empty()) raiseRefusedFile(file.path, reason, where);
}

}  // namespace kx
