#include "files/trust.h"

#include "console/error_words.h"
#include "files/errors.h"
#include "host/planted.h"

namespace kx {

void checkTrusted(const ResolvedFile& file, Where where) {
    if (auto owner = plantedOnPath(file)) raiseRefusedFile(file.path, plantedReason(*owner), where);
}

}  // namespace kx
