/*
 * Shortens a row to its room: ABCDEF at width 4 gives ABC».
 */
#include "console/cells.h"

namespace kx {

Text fitToWidth(const Text& cells, int width) {
    const auto w = static_cast<std::size_t>(width);
    if (cells.size() <= w) return cells;
    return cells.substr(0, w - 1) + CUT_MARK;
}

}  // namespace kx
