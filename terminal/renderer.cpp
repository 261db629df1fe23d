#include "terminal/renderer.h"

#include "terminal/device.h"

namespace kx {

TerminalRenderer::TerminalRenderer(int fd, TerminalTraits traits) : fd_(fd), traits_(traits) {}

void TerminalRenderer::flush(const Screen& screen) {
    last_ = &screen;
    if (!shown_.valid) size_ = terminalSize(fd_);
    std::string bytes = renderFrame(screen, shown_, size_, traits_);
    if (!bytes.empty()) writeAll(fd_, bytes);
}

void TerminalRenderer::invalidate() { shown_.valid = false; }

void TerminalRenderer::beep() {
    if (bell_.ring(BeepGate::Clock::now())) writeAll(fd_, "\a");
}

// A resize or resume repaints nothing until the program flushes again, so the
// line and what stands above it stay shown.
void TerminalRenderer::showLine(const Text& line) {
    resetAttribute();
    writeAll(fd_, "\r\n" + line);
    shown_.cursorRow = shown_.cursorColumn = 0;
    last_ = nullptr;
}

void TerminalRenderer::repaint() {
    invalidate();
    if (last_) flush(*last_);
}

void TerminalRenderer::assumeShown(const Screen& screen) {
    size_ = terminalSize(fd_);
    shown_ = ShownScreen{};
    shown_.valid = true;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            shown_.cells[row - 1][column - 1] = screen.cell(row, column);
    shown_.border = screen.borderColor();
}

void TerminalRenderer::handBackToShell() {
    resetAttribute();
    if (shown_.cursorColumn != 1) writeAll(fd_, "\r\n");
}

void TerminalRenderer::resetAttribute() {
    writeAll(fd_, SGR_RESET);
    shown_.sgr = {};
}

}  // namespace kx
