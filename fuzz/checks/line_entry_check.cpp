// Screen operations and line entries in any order keep the cursor on the
// screen and fail only with the codes their operations document.
#include "fuzz/checks/checks.h"

#include "console/keys.h"
#include "fuzz/checks/fuzz_bytes.h"
#include "fuzz/checks/fuzz_check.h"
#include "fuzz/checks/fuzz_console.h"

namespace kx::fuzz {
namespace {

constexpr std::size_t MAX_ENTRY = 255;

enum Op : std::uint8_t { PRINT, PRINT_LINE, NEW_LINE, CLEAR, LOCATE, SET_COLOR, PRINT_NUMBER, INPUT_TEXT, INPUT_NUMBER,
                         ADOPT_STATE, OP_COUNT };

void requireCursorOnScreen(const Screen& s) {
    require(s.cursorRow() >= 1 && s.cursorRow() <= SCREEN_ROWS, "cursor row off the screen");
    require(s.cursorColumn() >= 1 && s.cursorColumn() <= SCREEN_COLUMNS, "cursor column off the screen");
    // A wrap is held back only after the last column of row 24 or 25.
    require(!s.wrapPending() || (s.cursorRow() >= 24 && s.cursorColumn() == SCREEN_COLUMNS), "wrap held elsewhere");
}

Text textFrom(FuzzBytes& in) { return Text(in.take(in.byte())); }

// Up to 510 keys, so that an entry can run past its 255 characters; a zero
// byte starts an extended key. An Enter ends the keys given.
void addKeys(FuzzKeys& keys, FuzzBytes& in) {
    const int count = in.byte() + in.byte();
    for (int i = 0; i < count && !in.empty(); ++i) {
        const char b = static_cast<char>(in.byte());
        keys.add(b == '\0' ? key::extended(in.byte()) : Text(1, b));
    }
    keys.add(key::enter);
}

// The screen survives a transfer; then a handed-over state with one byte
// overwritten where the input says: a damaged one is refused, any other is
// taken whole.
void adoptDamagedState(Console& console, FuzzBytes& in) {
    const Screen& screen = console.screen();
    Text state = screen.stateText();
    const auto back = Screen::fromStateText(state);
    require(back && back->showsSameAs(screen) && back->currentAttribute() == screen.currentAttribute() &&
                back->wrapPending() == screen.wrapPending(),
            "screen state does not survive a transfer");
    const std::size_t at = in.word() % state.size();
    state[at] = static_cast<char>(in.byte());
    console.adoptHandedScreen(state);
}

void step(FuzzRig& rig, Op op, FuzzBytes& in) {
    Console& c = rig.console;
    switch (op) {
    case PRINT: c.printText(textFrom(in)); break;
    case PRINT_LINE: c.printLine(textFrom(in)); break;
    case NEW_LINE: c.newLine(); break;
    case CLEAR: c.clearScreen(); break;
    case LOCATE: {
        const int row = in.byte() % 28;
        c.locate(row, in.byte() % 83);
        break;
    }
    case SET_COLOR: {
        const int text = in.byte() % 34;
        const int background = in.byte() % 18;
        c.setColor(text, background, in.byte() % 18);
        break;
    }
    case PRINT_NUMBER: c.printNumber(static_cast<std::int16_t>(in.word())); break;
    case INPUT_TEXT:
    case INPUT_NUMBER: {
        const Text prompt = textFrom(in);
        const bool questionMark = in.byte() & 1;
        addKeys(rig.keys, in);
        if (op == INPUT_NUMBER)
            c.inputNumber(prompt, questionMark);
        else
            require(c.inputText(prompt, questionMark).size() <= MAX_ENTRY, "typed item longer than 255");
        break;
    }
    case ADOPT_STATE: adoptDamagedState(c, in); break;
    case OP_COUNT: break;
    }
}

// The error codes the operations document: 5 for out-of-range arguments, 6
// for a typed number outside 16 bits.
bool documented(Op op, int code) {
    if (op == LOCATE || op == SET_COLOR) return code == ILLEGAL_FUNCTION_CALL;
    return op == INPUT_NUMBER && code == OVERFLOW_ERROR;
}


}  // namespace

void checkLineEntry(std::string_view data) {
    FuzzRig rig;
    FuzzBytes in(data);
    while (!in.empty()) {
        const auto op = static_cast<Op>(in.byte() % OP_COUNT);
        try {
            step(rig, op, in);
        } catch (const RunError& error) {
            require(documented(op, error.code), "an operation failed with a code it does not document");
        }
        requireCursorOnScreen(rig.console.screen());
    }
}

}  // namespace kx::fuzz
