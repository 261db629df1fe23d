#pragma once
// Where the cell model is shown: the terminal renderer, or nothing in tests.
#include "console/screen.h"

namespace kx {

class Display {
public:
    virtual ~Display() = default;
    // Brings the shown screen (cells, cursor, border) up to the model.
    virtual void flush(const Screen& screen) = 0;
    // Forgets what is shown, so the next flush repaints everything.
    virtual void invalidate() = 0;
    // Sounds the bell; the program goes on at once.
    virtual void beep() = 0;
    // Writes `line` on a new line at the terminal's own cursor, outside the
    // cell model: what a child or the shell left on the screen stays above it.
    virtual void showLine(const Text& line) = 0;
};

}  // namespace kx
