#pragma once
// The Display on the real terminal: each flush sends only what changed since
// the last one, in one write.
#include "console/display.h"
#include "terminal/beep.h"
#include "terminal/frame.h"
#include "terminal/output.h"

namespace kx {

class TerminalRenderer : public Display {
public:
    TerminalRenderer(TerminalOutput& output, TerminalTraits traits);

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
    // For a command's output: the terminal cleared in its own colours, the
    // cursor at the top.
    void clearForOutput();
    // After a child: every mode it may have left set goes back to what the
    // screen model assumes, and the next flush repaints everything. The
    // resets that move the cursor wait for that flush, so that a line shown
    // before it (showLine) follows what the child wrote.
    void resetModes();
    // At the end: the terminal's modes reset, and the shell starts on a line
    // of its own below what the program left (the cursor stays on the
    // model's row when it is in column 1). At an end by a signal, with the
    // frame still shown, on a new line below the 25 rows.
    void handBackToShell();

private:
    void forgetCursor();

    TerminalOutput& output_;
    TerminalTraits traits_;
    TerminalSize size_;
    ShownScreen shown_;
    const Screen* last_ = nullptr;
    BeepGate bell_;
    bool cursorResetsDue_ = false;
};

}  // namespace kx
