// The Console's screen, keyboard and program-control operations; the file
// operations live in console_files.cpp.
#include "console/console.h"

#include <exception>
#include <utility>

#include "console/entry_rules.h"
#include "console/number_text.h"

namespace kx {

namespace {

constexpr int TONE_MS = 250;  // one beep's length

// The line entry as the programs have always had it: Left erases too, and
// every key joins the line, an extended key as NUL, up to 255 characters.
constexpr EntryRules LINE_ENTRY{.limit = 255, .leftErases = true, .extendedTypesNul = true};
const Text ERASE_ECHO = "\x1d \x1d";  // cursor left, blank, cursor left
const Text FAILED_CHILD_NOTICE = "Press any key to return to KOVEX";

// Where a typed item starts: after blanks, tabs and LF characters.
std::size_t itemStart(const Text& line) {
    const auto start = line.find_first_not_of(" \t\n");
    return start == Text::npos ? line.size() : start;
}

// A quoted item runs to the next quote or the end; any other to the first comma.
Text textItem(const Text& line) {
    const std::size_t start = itemStart(line);
    if (start < line.size() && line[start] == '"') {
        const auto close = line.find('"', start + 1);
        return line.substr(start + 1, close == Text::npos ? Text::npos : close - start - 1);
    }
    const auto comma = line.find(',', start);
    return line.substr(start, comma == Text::npos ? Text::npos : comma - start);
}

}  // namespace

Console::Console(KeySource& keys, Display& display, ProcessServices& processes, FileServices& files)
    : keys_(keys), display_(display), processes_(processes), files_(files) {}

// ---- Screen.

bool Console::adoptHandedScreen(const Text& state) {
    auto handed = Screen::fromStateText(state);
    if (!handed) return false;
    screen_ = *handed;
    handedOver_ = true;
    framed_ = true;
    return true;
}

void Console::initConsole() {
    if (!handedOver_) screen_.setAttribute(ColorAttribute{}, screen_.borderColor());
    screen_.locate(screen_.cursorRow(), screen_.cursorColumn());
}

void Console::clearScreen() { screen_.clear(); }

void Console::setColor(int text, int background, int border, Where where) {
    if (text < 0 || text > 31 || background < 0 || background > 15 || border < 0 || border > 15)
        raiseError(ILLEGAL_FUNCTION_CALL, where);
    const ColorAttribute attribute{static_cast<std::uint8_t>(text % 16), static_cast<std::uint8_t>(background % 8),
                                   text >= 16};
    screen_.setAttribute(attribute, border);
}

void Console::locate(int row, int column, Where where) {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS)
        raiseError(ILLEGAL_FUNCTION_CALL, where);
    screen_.locate(row, column);
}

void Console::printText(const Text& text) {
    checkBreak();
    show(text, true);
}

void Console::printLine(const Text& text) {
    printText(text);
    newLine();
}

void Console::newLine() { screen_.newLine(); }

void Console::printNumber(int value) { printText(printedNumber(value)); }

void Console::beep() {
    beeped_ = true;
    display_.beep();
}

void Console::show(const Text& text, bool fit) {
    if (fit)
        screen_.print(text);
    else
        screen_.printWithoutFit(text);
    for (int beeps = screen_.takeBeeps(); beeps > 0; --beeps) beep();
}

// ---- Keyboard.

// Waits for a key only when the last pass left the shown screen as it was, so
// a loop that redraws the same prompts sleeps instead of spinning. A pass that
// beeped waits one tone at most: a loop beeping on every pass keeps sounding.
Text Console::readKeyNoWait() {
    const bool beeped = std::exchange(beeped_, false);
    auto key = keys_.poll(0);
    if (!key) {
        flush();
        const bool changed = !lastIdle_ || !screen_.showsSameAs(*lastIdle_);
        lastIdle_ = screen_;
        key = keys_.poll(changed ? 0 : beeped ? TONE_MS : -1);
        if (!key) return {};
    }
    checkBreak();
    return *key;
}

Text Console::inputText(const Text& prompt, bool questionMark) {
    return textItem(readEntryLine(prompt, questionMark));
}

Text Console::inputStoredText(const Text& prompt, bool questionMark) {
    return storableText(readEntryLine(prompt, questionMark));
}

std::int16_t Console::inputNumber(const Text& prompt, bool questionMark, Where where) {
    const Text line = readEntryLine(prompt, questionMark);
    return toInt16(convertNumber(line.substr(itemStart(line))), where);
}

Text Console::readEntryLine(const Text& prompt, bool questionMark) {
    show(questionMark ? prompt + "? " : prompt, false);
    Text line;
    for (;;) {
        const std::size_t before = line.size();
        if (applyEntryKey(line, waitForKey(), LINE_ENTRY) == EntryStep::Ended) break;
        if (line.size() > before) show(line.substr(before), true);
        for (std::size_t erased = line.size(); erased < before; ++erased) show(ERASE_ECHO, false);
    }
    screen_.newLine();
    return line;
}

Text Console::waitForKey() {
    for (;;) {
        checkBreak();
        flush();
        if (auto key = keys_.poll(-1)) return *key;
    }
}

void Console::checkBreak() {
    if (!keys_.takeBreak()) return;
    keys_.discardWaiting();
    endProgram();
}

// ---- Program control.

void Console::transferToModule(const Text& moduleName, Where where) {
    flush();
    processes_.transfer(moduleName, screen_.stateText(), where);
    std::terminate();  // transfer only returns by throwing
}

// A failed editor's report stays on the screen; an interactive shell's exit
// status is only its last command's, so DOS never waits.
void Console::runChildCommand(const Text& command, Where where) {
    flush();
    const bool failed = processes_.runChild(command, where);
    if (failed && !command.empty()) holdFailedChild();
    display_.invalidate();
}

void Console::runDosShell(Where where) {
    flush();
    processes_.runDosShell(where);
    display_.invalidate();
}

void Console::holdFailedChild() {
    checkBreak();
    display_.showLine(FAILED_CHILD_NOTICE);
    while (!keys_.poll(-1)) checkBreak();
}

void Console::endProgram() { throw ProgramEnd{}; }

void Console::errorStop(int code, Where where) { raiseError(code, where); }

// ---- Host support.

void Console::printErrorReport(const RunError& error) {
    screen_.setAttribute(ColorAttribute{}, screen_.borderColor());
    screen_.newLine();
    const Text report = errorReportText(error);
    show(report, false);
    if (!error.note.empty()) {
        screen_.newLine();
        show(error.note, false);
    }
    if (framed_) {
        flush();
        return;
    }
    display_.showLine(report);
    if (!error.note.empty()) display_.showLine(error.note);
}

void Console::finish() {
    closeAllFiles();
    flush();
}

void Console::flush() {
    framed_ = true;
    display_.flush(screen_);
}

}  // namespace kx
