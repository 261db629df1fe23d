#pragma once
// The fewest bytes a terminal needs to go from one screen to the next, the
// yardstick for the bytes a program writes per key. Counted as:
//  - the UTF-8 glyph of every changed cell (its glyph or its colours differ);
//  - one cursor position before each run of changed cells on a row, unless the
//    cursor already stands there: CUP in its shortest form (ESC [ H for row 1
//    column 1, ESC [ r H for column 1, else ESC [ r ; c H);
//  - where a cell's colours differ from the terminal's current ones, the
//    shorter of an SGR that sets only what differs (30-37/90-97, 40-47/100-107,
//    38;5;N/48;5;N for palette entries 16..255, 39/49, 5/25) and SGR 0
//    followed by what is not the default;
//  - at the end, one CUP to the cursor's final place unless it is there.
#include <cstddef>

#include "bench/suite/vt_screen.h"

namespace kx::bench {

struct UpdateCost {
    std::size_t bytes = 0;
    int changedCells = 0;
    int runs = 0;
};

UpdateCost minimalUpdate(const VtScreen& before, const VtScreen& after);

}  // namespace kx::bench
