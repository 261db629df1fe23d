#include "analysis/engine_loader.h"

#include "console/run_error.h"

namespace kx {
const kxa_api& analysisEngine() { raiseError(FILE_NOT_FOUND); }
}  // namespace kx
