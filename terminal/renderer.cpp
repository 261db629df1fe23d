/*
 * Turns screens into terminal bytes by comparing them with shown_, the record of what the terminal
 * holds, so that a flush sends only the difference. Whatever writes outside a frame has to bring
 * that record up to date: the attribute, the cursor (row and column 0 stand for unknown), or all
 * of it by clearing valid. After a child, resetModes comes before the next flush, which then
 * paints in full.
 */
#include "terminal/renderer.h"

#include "terminal/device.h"
#include "terminal/resets.h"

namespace kx {

TerminalRenderer::TerminalRenderer(TerminalOutput& output, TerminalTraits traits) : output_(output), traits_(traits) {}

void TerminalRenderer::flush(const Screen& screen) {
    last_ = &screen;
    // The size is asked for again only before a full repaint, so a resize has to go through
    // invalidate().
    if (!shown_.valid) size_ = terminalSize(output_.fd());
    std::string bytes = renderFrame(screen, shown_, size_, traits_);
    if (cursorResetsDue_) {
        // Ahead of the frame: sent after it, they would take the cursor from where the frame left
        // it.
        bytes.insert(0, CURSOR_MOVING_RESETS);
        cursorResetsDue_ = false;
    }
    if (!bytes.empty()) output_.send(bytes);
}

void TerminalRenderer::invalidate() { shown_.valid = false; }

void TerminalRenderer::beep() {
    if (bell_.ring(coarseNow())) output_.send("\a");
}

// A resize or resume repaints nothing until the program flushes again, so the
// line and what stands above it stay shown.
void TerminalRenderer::showLine(const Text& line) {
    resetAttribute();
    output_.send("\r\n" + line);
    forgetCursor();
    last_ = nullptr;
}

void TerminalRenderer::repaint() {
    invalidate();
    if (last_) flush(*last_);
}

void TerminalRenderer::assumeShown(const Screen& screen) {
    size_ = terminalSize(output_.fd());
    shown_ = ShownScreen{};
    shown_.valid = true;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            shown_.cells[row - 1][column - 1] = screen.cell(row, column);
    shown_.border = screen.borderColor();
}

void TerminalRenderer::clearForOutput() {
    output_.send(std::string(SGR_RESET) + "\x1b[H\x1b[2J");
    shown_.sgr = {};
    forgetCursor();
    invalidate();
}

void TerminalRenderer::resetModes() {
    output_.send(IN_PLACE_RESETS);
    cursorResetsDue_ = true;
    shown_.sgr = {};
    forgetCursor();
    invalidate();
}

// The resets that move the cursor only where it is known, so that it can be put back.
void TerminalRenderer::handBackToShell() {
    if (output_.signalled()) {
        output_.send(LOST_TERMINAL_RESETS);
        forgetCursor();
        return;
    }
    const int row = shown_.cursorRow, column = shown_.cursorColumn;
    if (row == 0) {
        output_.send(IN_PLACE_RESETS);
    } else {
        output_.send(std::string(TERMINAL_RESETS) + cursorTo(row, column));
    }
    shown_.sgr = {};
    // An unknown cursor has column 0, so it gets the new line too.
    if (column != 1) output_.send("\r\n");
    forgetCursor();
}

void TerminalRenderer::resetAttribute() {
    output_.send(SGR_RESET);
    shown_.sgr = {};
}

void TerminalRenderer::forgetCursor() { shown_.cursorRow = shown_.cursorColumn = 0; }

}  // namespace kx
