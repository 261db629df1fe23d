// The file operations of the console, kept in its file table.
#include "console/console.h"
#include "console/number_text.h"

namespace kx {

void Console::openInput(const Text& name, int number, Where where) { files_.openInput(name, number, where); }

void Console::openTrustedInput(const Text& name, int number, Where where) {
    files_.openTrustedInput(name, number, where);
}

void Console::openOutput(const Text& name, int number, Where where) { files_.openOutput(name, number, where); }

std::int16_t Console::readNumberItem(int number, Where where) { return files_.readNumberItem(number, where); }

Text Console::readTextItem(int number, Where where) { return files_.readTextItem(number, where); }

// Fixed at 255 characters and CR LF ends, whatever textForm reports for the file; text with lone
// LF ends, or longer pieces, goes through readLongLines.
Text Console::readWholeLine(int number, Where where) {
    return files_.readWholeLine(number, where, ITEM_LIMIT, LineEnds::CrLf);
}

void Console::readLongLines(int number, std::size_t pieceLimit, LineEnds ends, const LineTaker& take, Where where) {
    files_.readLines(number, pieceLimit, ends, take, where);
}

TextForm Console::textForm(int number, Where where) { return files_.textFormOf(number, where); }

TextForm Console::newTextForm() { return files_.newTextForm(); }

bool Console::atEndOfFile(int number, Where where) { return files_.atEndOfFile(number, where); }

std::uint64_t Console::unreadBytes(int number, Where where) { return files_.unreadBytes(number, where); }

// Writes the same digits and blanks that printNumber shows, since both use printedNumber. No
// separator or line end is added; the caller supplies them with writeText and writeLineEnd.
void Console::writeNumber(int number, int value, Where where) { files_.writeText(number, printedNumber(value), where); }

void Console::writeText(int number, const Text& text, Where where) { files_.writeText(number, text, where); }

void Console::writeLineEnd(int number, Where where) { files_.writeLineEnd(number, where); }

// Output files are committed here, so a write failure can surface only now, as a throw; finish
// calls this before its last flush.
void Console::closeAllFiles(Where where) { files_.closeAll(where); }

void Console::deleteFiles(const Text& pattern, Where where) { files_.deleteFiles(pattern, where); }

FileStamp Console::fileStamp(const Text& name, Where where) { return files_.stampOf(name, where); }

// Describes the file as it was when opened, whereas fileStamp resolves the name again: a file
// replaced in between shows up as two unequal stamps.
FileStamp Console::inputStamp(int number, Where where) { return files_.inputStamp(number, where); }

std::optional<FileStamp> Console::ownWriteStamp(const Text& name) { return files_.stampAfterOwnWrite(name); }

std::optional<Text> Console::newerRescueCopy(const Text& name, Where where) {
    return files_.newerRescueCopy(name, where);
}

void Console::openRescue(const Text& name, int number, Where where) { files_.openRescueOutput(name, number, where); }

// The copy gets its name when it is committed, which is why the name comes back from here and not
// from openRescue.
Text Console::closeRescue(int number, Where where) {
    return files_.closeRescueOutput(number, where);
}

// The opposite of closeAllFiles: output is dropped, not committed. It cannot throw, so it can run
// while another error is being handled.
void Console::abandonFiles() noexcept { files_.abandonAll(); }

}  // namespace kx
