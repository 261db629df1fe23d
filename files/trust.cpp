/*
 * Turns a positive answer of plantedOnPath into an EACCES error raised for the file's path.
 */
#include "files/trust.h"

#include <cerrno>

#include "files/errors.h"
#include "host/planted.h"

namespace kx {

void checkTrusted(const ResolvedFile& file, Where where) {
    if (plantedOnPath(file)) raiseFileError(EACCES, file.path, where);
}

}  // namespace kx
