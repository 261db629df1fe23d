/*
 * Builds the bytes for one frame by comparing the cell model with the caller's ShownScreen, which
 * persists between frames. renderFrame sends a reset first when that record is not valid, then the
 * changed cells, then the border if needed, and last the cursor. FrameWriter updates the recorded
 * cursor and attribute as it appends, so the returned bytes must reach the terminal in full and in
 * order for the record to stay true.
 */
#include "terminal/frame.h"

#include <algorithm>

#include "terminal/glyphs.h"

namespace kx {
namespace {

// Collects output for a single frame; the record is held by reference, so position and colour
// knowledge carries over to the next frame.
class FrameWriter {
public:
    FrameWriter(ShownScreen& shown, TerminalSize size, TerminalTraits traits)
        : shown_(shown), size_(size), traits_(traits) {}

    void moveTo(int row, int column) {
        // Rows and columns count from 1, so a recorded 0 never matches and forces a cursor
        // sequence.
        if (shown_.cursorRow == row && shown_.cursorColumn == column) return;
        out_ += cursorTo(row, column);
        shown_.cursorRow = row;
        shown_.cursorColumn = column;
    }

    void putCell(int row, int column, const ScreenCell& cell) {
        moveTo(row, column);
        const auto& a = cell.attribute;
        appendSgr(out_, shown_.sgr, {a.text, a.back, a.blink}, traits_.colors);
        out_ += glyphBytes(cell.code, traits_.utf8);
        // After the last column the terminal's cursor position is its own business.
        shown_.cursorColumn = column < size_.columns ? column + 1 : 0;
    }

    // Blanks in the border colour right of column 80 and below row 25. Blanks
    // rather than erase sequences: not every terminal erases in the background colour.
    void paintBorder(int border, int visibleRows) {
        // Text colour and blink are passed as already sent, so only the background can change.
        appendSgr(out_, shown_.sgr, {shown_.sgr.text, border, shown_.sgr.blink}, traits_.colors);
        if (size_.columns > SCREEN_COLUMNS)
            for (int row = 1; row <= visibleRows; ++row) blanks(row, SCREEN_COLUMNS + 1);
        for (int row = SCREEN_ROWS + 1; row <= size_.rows; ++row) blanks(row, 1);
    }

    void blanks(int row, int fromColumn) {
        moveTo(row, fromColumn);
        // Both ends count: 100 columns from column 81 take 20 blanks.
        out_.append(static_cast<std::size_t>(size_.columns - fromColumn + 1), ' ');
        shown_.cursorColumn = 0;
    }

    void reset() {
        out_ += SGR_RESET;
        out_ += "\x1b[?25h";  // the cursor stays visible, whatever ran before
        shown_.sgr = {};
        shown_.cursorRow = shown_.cursorColumn = 0;
    }

    std::string take() { return std::move(out_); }

private:
    ShownScreen& shown_;
    TerminalSize size_;
    TerminalTraits traits_;
    std::string out_;
};

}  // namespace

std::string cursorTo(int row, int column) { return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H'; }

std::string renderFrame(const Screen& screen, ShownScreen& shown, TerminalSize reported, TerminalTraits traits) {
    const TerminalSize size{std::min(reported.rows, MAX_PAINTED_SIZE.rows),
                            std::min(reported.columns, MAX_PAINTED_SIZE.columns)};
    FrameWriter writer(shown, size, traits);
    bool full = !shown.valid;
    if (full) writer.reset();
    int rows = std::min(size.rows, SCREEN_ROWS);
    int columns = std::min(size.columns, SCREEN_COLUMNS);
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column) {
            const ScreenCell& cell = screen.cell(row, column);
            auto& was = shown.cells[row - 1][column - 1];
            // Skipped cells leave the cursor behind: changes in columns 5 and 6 share one cursor
            // move, while 5 and 9 need two.
            if (!full && was == cell) continue;
            writer.putCell(row, column, cell);
            was = cell;
        }
    bool larger = size.rows > SCREEN_ROWS || size.columns > SCREEN_COLUMNS;
    if (larger && (full || shown.border != screen.borderColor())) writer.paintBorder(screen.borderColor(), rows);
    shown.border = screen.borderColor();
    // Painting leaves the cursor after the last cell written, so it is placed last, clamped to the
    // terminal: row 25 on 20 rows becomes row 20.
    writer.moveTo(std::min(screen.cursorRow(), size.rows), std::min(screen.cursorColumn(), size.columns));
    shown.valid = true;
    return writer.take();
}

}  // namespace kx
