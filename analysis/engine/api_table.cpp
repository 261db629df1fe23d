// The engine's function table.
#include "analysis/engine/kxanalysis.h"

extern "C" __attribute__((visibility("default"))) const kxa_api* kxa_api_table(void) {
    static const kxa_api table{KXA_VERSION};
    return &table;
}
