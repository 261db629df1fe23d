// Reading files through the console: conversions, end of file, errors and
// names found without regard to case.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/items.h"
#include "console/text_input.h"
#include "files/names.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// Writes small files with known bytes into a temporary folder, reads or replaces them through the
// console's numbered files, and compares the values, error codes and names that result. Two tables
// feed parameterised tests, one for number conversion and one for error codes; the other tests
// follow a file through a sequence of reads, where each call starts at the byte the previous one
// stopped at. A number stays taken until its file is closed, so a test that opens the same number
// again closes its files first.
struct NumberCase {
    std::string line;
    int expected;
};

class NumberItems : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberItems, ConvertToNearestInteger) {
    TempDir dir;
    writeFile("n.txt", GetParam().line + "\r\n");
    Rig rig;
    rig.console.openInput("n.txt", 1);
    EXPECT_EQ(rig.console.readNumberItem(1), GetParam().expected) << GetParam().line;
}

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text after the leading number
// is ignored, a line without one counts as 0, and &H1F is hexadecimal: 16 + 15 = 31. The last two
// values are the ends of the 16-bit range.
INSTANTIATE_TEST_SUITE_P(Conversion, NumberItems,
                         testing::Values(NumberCase{" 7 ", 7}, NumberCase{"-3 ", -3}, NumberCase{"2.5", 2},
                                         NumberCase{"3.5", 4}, NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                                         NumberCase{"", 0}, NumberCase{"&H1F", 31}, NumberCase{"32767", 32767},
                                         NumberCase{"-32768", -32768}));

TEST(NumberItemsOverflow, IsError6) {
    TempDir dir;
    // One more than the largest value accepted above; it must raise an error and not wrap round to
    // -32768.
    writeFile("n.txt", "32768\r\n");
    Rig rig;
    rig.console.openInput("n.txt", 1);
    EXPECT_EQ(errorCode([&] { rig.console.readNumberItem(1); }), OVERFLOW_ERROR);
}

TEST(ReadingFiles, ThreeKindsOfItemFromOneFile) {
    TempDir dir;
    // Number and text items end at a comma or a line end and lose the blanks around them, so "1,2"
    // is two items and "Smith, John" gives "John" without its space. A whole line keeps its
    // blanks, commas and quotes. The last line has no line end and must still be read in full.
    writeFile("mixed.txt", " 7 \r\n1,2\r\nSmith, John\r\n  keep, all \"of\" it\r\nlast");
    Rig rig;
    auto& c = rig.console;
    c.openInput("mixed.txt", 1);
    EXPECT_EQ(c.readNumberItem(1), 7);
    EXPECT_EQ(c.readNumberItem(1), 1);
    EXPECT_EQ(c.readNumberItem(1), 2);
    EXPECT_EQ(c.readTextItem(1), "Smith");
    EXPECT_EQ(c.readTextItem(1), "John");
    EXPECT_EQ(c.readWholeLine(1), "  keep, all \"of\" it");
    EXPECT_FALSE(c.atEndOfFile(1));
    EXPECT_EQ(c.readWholeLine(1), "last");
    EXPECT_TRUE(c.atEndOfFile(1));
    // Reading after the last line raises an error instead of returning an empty line, so a caller
    // has to ask atEndOfFile() first.
    EXPECT_EQ(errorCode([&] { c.readWholeLine(1); }), INPUT_PAST_END);
    c.closeAllFiles();
}

// The editor spots a Ctrl+Z before the last byte by the bytes left unread.
TEST(ReadingFiles, UnreadBytesCountAFinalCtrlZ) {
    TempDir dir;
    writeFile("z.txt", "ab\r\n\x1a");
    // The literal is split because c and d are hex digits. The file has 7 bytes, with its Ctrl+Z
    // third.
    writeFile("early.txt", "ab\x1a" "cd\r\n");
    Rig rig;
    auto& c = rig.console;
    c.openInput("z.txt", 1);
    c.openInput("early.txt", 5);
    EXPECT_EQ(c.unreadBytes(1), 5u);
    EXPECT_EQ(c.readWholeLine(1), "ab");
    EXPECT_TRUE(c.atEndOfFile(1));
    EXPECT_EQ(c.unreadBytes(1), 1u);
    EXPECT_EQ(c.readWholeLine(5), "ab");
    EXPECT_TRUE(c.atEndOfFile(5));
    // The Ctrl+Z ends the file but is not consumed: 1a, c, d, CR and LF are still unread. In z.txt
    // the count is 1, the Ctrl+Z alone, so a count above 1 at the end of file shows that more
    // bytes follow it.
    EXPECT_EQ(c.unreadBytes(5), 5u);
}

// A sparse file of 3 GiB: opening and reading its first lines must not read it whole.
TEST(ReadingFiles, HugeFileIsReadOnlyAsFarAsNeeded) {
    TempDir dir;
    const std::uint64_t size = 3ull << 30;
    writeFile("huge.txt", "first\r\nsecond\r\n");
    // Lengthening the file this way leaves a hole that reads as zero bytes and takes almost no
    // disk space.
    ASSERT_EQ(truncate("huge.txt", static_cast<off_t>(size)), 0);
    Rig rig;
    auto& c = rig.console;
    c.openInput("huge.txt", 1);
    EXPECT_EQ(c.readWholeLine(1), "first");
    EXPECT_EQ(c.readWholeLine(1), "second");
    std::vector<Text> taken;
    // The zeros hold no line end, so the limit of 1000 cuts the first piece. Returning false stops
    // the reading there; otherwise the callback would be handed the whole 3 GiB.
    c.readLongLines(1, 1000, LineEnds::CrLf, [&](Text&& line) {
        taken.push_back(std::move(line));
        return false;
    });
    EXPECT_EQ(taken, std::vector<Text>{std::string(1000, '\0')});
    // The two lines took 7 and 8 bytes with their line ends, hence 15. Bytes fetched into the
    // buffer but not yet handed out still count as unread.
    EXPECT_EQ(c.unreadBytes(1), size - 15 - 1000);
    EXPECT_FALSE(c.atEndOfFile(1));
}

// A file's lines are taken in bulk from its 64 KiB read buffer; they must
// agree with the same bytes taken one by one from memory wherever the buffer
// ends: inside the line, on its CR or LF, between CR and LF, on a Ctrl+Z;
// with either form of line end.
TEST(ReadingFiles, WholeLinesAgreeWithMemoryWhereverTheBufferEnds) {
    TempDir dir;
    const std::size_t bufferEnd = 64 * 1024;
    Rig rig;
    auto& c = rig.console;
    for (const LineEnds ends : {LineEnds::CrLf, LineEnds::Lf})
        for (const std::string tail : {"\r\n", "\n\r\r", "\r\r\n\n", "\x1a" "x\r\n", "\n\r"})
            for (std::size_t before = bufferEnd - 2; before <= bufferEnd + 1; ++before)
                for (std::size_t pieceLimit : {std::size_t{255}, bufferEnd * 2}) {
                    // "first\r\n" is 7 bytes, so the tail starts exactly at offset `before`. With
                    // before at 65535, for example, the CR of "\r\n" is the last byte of the first
                    // 64 KiB and its LF the first byte after them. A limit of 255 cuts the long
                    // line into many pieces, while the larger limit lets it through whole.
                    const std::string bytes = "first\r\n" + std::string(before - 7, 'a') + tail + "last";
                    std::vector<Text> fromMemory, fromFile;
                    MemorySource memory(bytes);
                    while (!atDataEnd(memory)) fromMemory.push_back(*takeWholeLine(memory, pieceLimit, ends));
                    writeFile("lines.txt", bytes);
                    c.openInput("lines.txt", 1);
                    c.readLongLines(1, pieceLimit, ends, [&](Text&& line) {
                        fromFile.push_back(std::move(line));
                        return true;
                    });
                    // The next round opens number 1 again, which would fail with FILE_ALREADY_OPEN
                    // if it were still in use.
                    c.closeAllFiles();
                    EXPECT_EQ(fromFile, fromMemory) << "tail " << testing::PrintToString(tail) << " at " << before
                                                    << ", pieces of " << pieceLimit << (ends == LineEnds::Lf ? ", LF" : "");
                }
}

// One call that must fail, made on a console where number 1 is open for input, number 2 for output
// and number 3 is free.
struct ErrorCase {
    const char* what;
    std::function<void(Console&)> call;
    int code;
};

class FileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(FileErrors, StopWithTheirCode) {
    TempDir dir;
    // A single item, so the second readTextItem() of the "read past the end" case finds nothing
    // left.
    writeFile("in.txt", "x\r\n");
    std::filesystem::create_directory("folder");
    Rig rig;
    rig.console.openInput("in.txt", 1);
    rig.console.openOutput("out.txt", 2);
    EXPECT_EQ(errorCode([&] { GetParam().call(rig.console); }), GetParam().code) << GetParam().what;
}

// A missing last name is FILE_NOT_FOUND, while a missing folder before it, or a file used as one,
// is PATH_NOT_FOUND. "Folder" is found as "folder" despite its case, so opening it is denied and
// not reported as missing.
INSTANTIATE_TEST_SUITE_P(
    Codes, FileErrors,
    testing::Values(
        ErrorCase{"read a number that is not open", [](Console& c) { c.readNumberItem(3); }, BAD_FILE_NUMBER},
        ErrorCase{"read text of a closed number", [](Console& c) { c.readTextItem(3); }, BAD_FILE_NUMBER},
        ErrorCase{"write a number that is not open", [](Console& c) { c.writeText(3, "x"); }, BAD_FILE_NUMBER},
        ErrorCase{"end test of a closed number", [](Console& c) { c.atEndOfFile(3); }, BAD_FILE_NUMBER},
        ErrorCase{"read from an output file", [](Console& c) { c.readWholeLine(2); }, BAD_FILE_MODE},
        ErrorCase{"end test of an output file", [](Console& c) { c.atEndOfFile(2); }, BAD_FILE_MODE},
        ErrorCase{"write to an input file", [](Console& c) { c.writeLineEnd(1); }, BAD_FILE_MODE},
        ErrorCase{"open an open number for input", [](Console& c) { c.openInput("in.txt", 1); }, FILE_ALREADY_OPEN},
        ErrorCase{"open an open number for output", [](Console& c) { c.openOutput("new.txt", 2); },
                  FILE_ALREADY_OPEN},
        ErrorCase{"read past the end", [](Console& c) { c.readTextItem(1); c.readTextItem(1); }, INPUT_PAST_END},
        ErrorCase{"open a missing file", [](Console& c) { c.openInput("missing.txt", 3); }, FILE_NOT_FOUND},
        ErrorCase{"open in a missing directory", [](Console& c) { c.openInput("nodir/in.txt", 3); },
                  PATH_NOT_FOUND},
        ErrorCase{"create in a missing directory", [](Console& c) { c.openOutput("nodir/o.txt", 3); },
                  PATH_NOT_FOUND},
        ErrorCase{"a file as a directory part", [](Console& c) { c.openInput("in.txt/x", 3); }, PATH_NOT_FOUND},
        ErrorCase{"open an empty name", [](Console& c) { c.openInput("", 3); }, BAD_FILE_NAME},
        ErrorCase{"create an empty name", [](Console& c) { c.openOutput("", 3); }, BAD_FILE_NAME},
        ErrorCase{"open a directory", [](Console& c) { c.openInput("Folder", 3); }, ACCESS_DENIED},
        ErrorCase{"create over a directory", [](Console& c) { c.openOutput("folder", 3); }, ACCESS_DENIED}));

TEST(FileNames, ExistingFileIsFoundWhateverTheCase) {
    TempDir dir;
    writeFile("Notes.TXT", "hello\r\n");
    std::filesystem::create_directory("Sub");
    writeFile("Sub/Inner.txt", "inner\r\n");
    Rig rig;
    auto& c = rig.console;
    c.openInput("nOTES.txt", 1);
    EXPECT_EQ(c.readWholeLine(1), "hello");
    c.openInput("Sub/INNER.TXT", 2);
    EXPECT_EQ(c.readWholeLine(2), "inner");
    c.closeAllFiles();
    // Directory parts are used as given.
    EXPECT_EQ(errorCode([&] { c.openInput("sub/inner.txt", 3); }), PATH_NOT_FOUND);
}

// An exact match first; of the entries that differ only in case, every other
// spelling finds the same one.
TEST(FileNames, AnExactNameWinsAndEveryOtherSpellingFindsOneEntry) {
    TempDir dir;
    // Both files can exist only on a file system that tells case apart; elsewhere the second would
    // overwrite the first.
    writeFile("kx.set", "lower");
    writeFile("KX.SET", "upper");
    const std::vector<std::pair<const char*, const char*>> spellings = {
        {"kx.set", "kx.set"}, {"KX.SET", "KX.SET"}, {"Kx.Set", "KX.SET"}, {"kX.sEt", "KX.SET"}};
    for (const auto& [spelling, entry] : spellings) EXPECT_EQ(resolveFileName(spelling), entry) << spelling;
    Rig rig;
    rig.console.openInput("kx.set", 1);
    EXPECT_EQ(rig.console.readWholeLine(1), "lower");
    // A name that matches nothing comes back unchanged, so it can still be used to create the
    // file.
    EXPECT_EQ(resolveFileName("absent.txt"), "absent.txt");
    EXPECT_EQ(resolveFileName("nodir/kx.set"), "nodir/kx.set");
}

TEST(FileNames, CreatingReplacesTheFileInAnotherCase) {
    TempDir dir;
    writeFile("Report.Txt", "old\r\n");
    Rig rig;
    auto& c = rig.console;
    c.openOutput("REPORT.TXT", 5);
    c.writeText(5, "new");
    c.writeLineEnd(5);
    c.closeAllFiles();
    // The entry keeps its old spelling and no second file appears beside it.
    EXPECT_EQ(namesIn(), std::vector<std::string>{"Report.Txt"});
    EXPECT_EQ(readFile("Report.Txt"), "new\r\n");
}

}  // namespace
}  // namespace kx::test
