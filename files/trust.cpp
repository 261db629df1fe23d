#include "files/trust.h"

#include "host/planted.h"

namespace kx {

void checkTrusted(const ResolvedFile& file, Where where) {
    if (plantedOnPath(file)) raiseError(ACCESS_DENIED, where);
}

}  // namespace kx
