#pragma once
// The Display on the real terminal: each flush sends only what changed since
// the last one, in one write.
#include "console/display.h"
#include "terminal/beep.h"
#include "terminal/frame.h"

namespace kx {

class TerminalRenderer : public Display {
public:
    TerminalRenderer(int fd, TerminalTraits traits);

    void flush(const Screen& screen) override;
    void invalidate() override;
    void beep() override;
    void showLine(const Text& line) override;

    // After a resize or a resume: the last screen flushed, in full, at the new size.
    void repaint();
    // The terminal already shows `screen` (a module taking over after a
    // transfer), so the next flush sends only what differs from it.
    void assumeShown(const Screen& screen);
    // Leaves the terminal's attribute at its default, for a child.
    void resetAttribute();
    // At the end: the default attribute, and the shell starts on a line of its
    // own, below what the program left (the cursor stays on the model's row
    // when it is in column 1).
    void handBackToShell();

private:
    int fd_;
    TerminalTraits traits_;
    TerminalSize size_;
    ShownScreen shown_;
    const Screen* last_ = nullptr;
    BeepGate bell_;
};

}  // namespace kx
