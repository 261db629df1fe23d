#pragma once
// The one console, keyboard and file layer of each program. The programs
// call these operations by name; every failure throws RunError.
#include <cstdint>
#include <optional>

#include "console/display.h"
#include "console/file_services.h"
#include "console/key_source.h"
#include "console/process_services.h"
#include "console/screen.h"
#include "console/text.h"

namespace kx {

class Console {
public:
    Console(KeySource& keys, Display& display, ProcessServices& processes, FileServices& files);

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Screen.
    void initConsole();
    void clearScreen();
    void setColor(int text, int background, int border, Where where = Where::current());
    void locate(int row, int column, Where where = Where::current());
    void printText(const Text& text);
    void printLine(const Text& text);
    void newLine();
    void printNumber(int value);
    void beep();

    // Keyboard.
    Text readKeyNoWait();
    Text inputText(const Text& prompt, bool questionMark);
    // The line entry of inputText for a text that is stored in a file: the
    // whole typed line, commas, quotes and leading blanks kept, made storable
    // (storableText).
    Text inputStoredText(const Text& prompt, bool questionMark);
    std::int16_t inputNumber(const Text& prompt, bool questionMark, Where where = Where::current());

    // Files.
    void openInput(const Text& name, int number, Where where = Where::current());
    void openTrustedInput(const Text& name, int number, Where where = Where::current());
    void openOutput(const Text& name, int number, Where where = Where::current());
    std::int16_t readNumberItem(int number, Where where = Where::current());
    Text readTextItem(int number, Where where = Where::current());
    Text readWholeLine(int number, Where where = Where::current());
    // readWholeLine in pieces of at most pieceLimit, with lines ended as `ends`
    // says, up to the end of the data: each handed to `take` until it returns false.
    void readLongLines(int number, std::size_t pieceLimit, LineEnds ends, const LineTaker& take,
                       Where where = Where::current());
    TextForm textForm(int number, Where where = Where::current());
    TextForm newTextForm();
    bool atEndOfFile(int number, Where where = Where::current());
    std::uint64_t unreadBytes(int number, Where where = Where::current());
    void writeNumber(int number, int value, Where where = Where::current());
    void writeText(int number, const Text& text, Where where = Where::current());
    void writeLineEnd(int number, Where where = Where::current());
    void closeAllFiles(Where where = Where::current());
    void deleteFiles(const Text& pattern, Where where = Where::current());
    FileStamp fileStamp(const Text& name, Where where = Where::current());
    FileStamp inputStamp(int number, Where where = Where::current());
    // The stamp of `name` right after this program last wrote to it, if it did.
    std::optional<FileStamp> ownWriteStamp(const Text& name);
    std::optional<Text> newerRescueCopy(const Text& name, Where where = Where::current());
    // Opens a new private rescue copy for `name` as output file `number`;
    // closeRescue writes it and returns the name it was given.
    void openRescue(const Text& name, int number, Where where = Where::current());
    Text closeRescue(int number, Where where = Where::current());

    // Program control.
    [[noreturn]] void transferToModule(const Text& moduleName, Where where = Where::current());
    void runChildCommand(const Text& command, Where where = Where::current());
    // DOS's interactive interpreter, left with EXIT (ProcessServices::runDosShell).
    void runDosShell(Where where = Where::current());
    [[noreturn]] void endProgram();
    [[noreturn]] void errorStop(int code, Where where = Where::current());

    // After an error: no partial output survives. Used by the program host,
    // and where a failure is handled in place.
    void abandonFiles() noexcept;

    // Used by the program host only.
    // New line, "Error n  at pgm-ctr: m ", shown: in the frame once one was
    // drawn, else as a line at the terminal's cursor below what it showed.
    void printErrorReport(const RunError& error);
    void finish();                                 // beep done, files committed, display flushed
    void flush();
    // Takes over the screen a transferring program handed on (Screen::stateText):
    // its cells, cursor, attribute and border, which initConsole then keeps.
    bool adoptHandedScreen(const Text& state);

private:
    void checkBreak();          // acts on a pending Ctrl+Break
    void holdFailedChild();     // a failed child's screen stays until a key comes
    Text waitForKey();          // line entry: waits, acting on a break at once
    Text readEntryLine(const Text& prompt, bool questionMark);
    void show(const Text& text, bool fit);  // print rules, beeps passed on

    Screen screen_;
    KeySource& keys_;
    Display& display_;
    ProcessServices& processes_;
    FileServices& files_;
    std::optional<Screen> lastIdle_;  // as shown at the last poll that found no key
    bool beeped_ = false;             // a beep since the last poll
    bool handedOver_ = false;         // started by a transfer: the screen state carried over
    bool framed_ = false;             // a frame was drawn (or handed over): the terminal shows the model
};

}  // namespace kx
