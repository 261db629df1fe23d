// The file-item rules on bytes in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/items.h"
#include "console/text_input.h"

namespace kx {
namespace {

// Runs the item readers over bytes in memory and checks what they take and, through the reads that
// follow, where they leave the source. A case pairs the bytes with a string of operation letters,
// which readAll applies in turn to one source. A read that finds no item is recorded as this
// marker, which keeps it apart from an empty item such as a blank line gives. The tests after the
// table call the readers directly, to set the piece limit and the line-end style or to look at the
// position.
const std::string PAST_END = "<past end>";

// Runs `ops` over `bytes`: n number item, t text item, l whole line, e end test.
std::vector<std::string> readAll(const std::string& bytes, const std::string& ops) {
    // One source for all operations, so a read that takes a byte too many or too few shows up in
    // the next result.
    MemorySource source(bytes);
    std::vector<std::string> got;
    for (char op : ops) {
        // Starts empty for each letter; a letter outside n, t, l and e would leave it so and be
        // recorded as PAST_END.
        std::optional<Text> item;
        if (op == 'n') item = takeNumberText(source);
        if (op == 't') item = takeTextItem(source);
        if (op == 'l') item = takeWholeLine(source);
        if (op == 'e') item = atDataEnd(source) ? "end" : "more";
        got.push_back(item ? *item : PAST_END);
    }
    return got;
}

struct ItemCase {
    const char* what;
    std::string bytes;
    std::string ops;
    // One entry for each letter of ops, end tests included.
    std::vector<std::string> expected;
};

// As long as an item or a default line piece can get: with "bc" after it, the first read gives the
// 255 characters and the next one "bc".
const std::string A255(255, 'a');
const std::string D255(255, '9');

// Number and text items differ at the data end: "12" still gives 12, but an unended "last" gives
// nothing unless it has the full 255 characters. In "1\n\r\n2" the first LF takes the CR with it,
// so the second LF ends an empty item. Literals are split after \x1a where a hex digit follows,
// since the escape would swallow it.
const ItemCase ITEM_CASES[] = {
    // Number items.
    {"number line then next line", " 7 \r\nX\r\n", "nt", {"7", "X"}},
    {"numbers separated by commas", "1,2,3\r\n", "nnne", {"1", "2", "3", "end"}},
    {"blanks and tabs before a comma", "1 \t ,2\r\n", "nn", {"1", "2"}},
    {"blank alone separates", "1 2\r\n", "nn", {"1", "2"}},
    {"tab is part of the number text", "1\t2\r\n", "ne", {"1\t2", "end"}},
    {"empty line gives empty text", "\r\n5\r\n", "nn", {"", "5"}},
    {"end after characters ends the item", "12", "nn", {"12", PAST_END}},
    {"blanks only then end", "   ", "n", {PAST_END}},
    {"ctrl-z ends the data", "7\r\n\x1a" "8\r\n", "nen", {"7", "end", PAST_END}},
    {"cr takes the lfs after it", "1\r\n\n\n2", "nn", {"1", "2"}},
    {"lf takes lfs and one cr", "1\n\n\r2", "nn", {"1", "2"}},
    {"lf cr then lf is a second line end", "1\n\r\n2", "nnn", {"1", "", "2"}},
    {"two crs are two line ends", "1\r\r2", "nnn", {"1", "", "2"}},
    {"other character after blanks stays", "1  x", "nt", {"1", PAST_END}},
    {"number text stops at 255", D255 + "12\r\n", "nn", {D255, "12"}},
    {"number of 255 then line end", D255 + "\r\n3\r\n", "nn", {D255, "3"}},
    // Text items.
    {"comma splits, leading blank dropped", "Smith, John\r\n", "tte", {"Smith", "John", "end"}},
    {"trailing blanks kept", "abc  \r\n", "t", {"abc  "}},
    {"blank line gives empty text", "   \r\nx\r\n", "tt", {"", "x"}},
    {"quoted keeps commas", "\"a,b\"  ,c\r\n", "tt", {"a,b", "c"}},
    {"quoted spans line ends", "\"two\r\nlines\"\r\nz\r\n", "tt", {"two\r\nlines", "z"}},
    {"quoted keeps leading blanks", "\"  x\"\r\n", "te", {"  x", "end"}},
    {"text after closing quote is next item", "\"q\"rest\r\n", "tt", {"q", "rest"}},
    {"quote inside text is plain", "a\"b\r\n", "t", {"a\"b"}},
    {"tab is not skipped", "\t x\r\n", "t", {"\t x"}},
    {"unterminated quote", "\"open\r\nmore", "t", {PAST_END}},
    {"last item without line end", "x\r\nlast", "tt", {"x", PAST_END}},
    {"ctrl-z inside an item", "ab\x1a\r\n", "t", {PAST_END}},
    {"nothing left", "", "t", {PAST_END}},
    {"text stops at 255", A255 + "bc\r\nz\r\n", "ttt", {A255, "bc", "z"}},
    {"text of 255 then line end", A255 + "\r\nz\r\n", "tt", {A255, "z"}},
    {"quoted of 255 then closing quote", "\"" + A255 + "\"\r\nz\r\n", "tt", {A255, "z"}},
    {"text of 255 then end is whole", "x\r\n" + A255, "tte", {"x", A255, "end"}},
    {"quoted of 255 then end is whole", "\"" + A255, "tt", {A255, PAST_END}},
    {"text of 254 then end", A255.substr(1), "t", {PAST_END}},
    // Whole lines.
    {"line keeps blanks, commas, quotes", "  a, \"b\"\r\nnext\r\n", "ll", {"  a, \"b\"", "next"}},
    {"lone lf does not end a line", "ab\ncd\r\n", "le", {"ab\ncd", "end"}},
    {"cr after lf belongs to the line", "ab\n\rcd\r\nz", "ll", {"ab\n\rcd", "z"}},
    {"last line without line end", "x\r\nlast", "lle", {"x", "last", "end"}},
    {"file ending in cr lf ends after its last line", "a\r\n\r\n", "lle", {"a", "", "end"}},
    {"lfs after the cr are consumed", "a\r\n\n\nb", "ll", {"a", "b"}},
    {"empty data", "", "el", {"end", PAST_END}},
    {"long line in pieces", A255 + A255 + "xyz\r\nq", "llll", {A255, A255, "xyz", "q"}},
    {"line of two full pieces gives no empty piece", A255 + A255 + "\r\nq", "ll" "l", {A255, A255, "q"}},
    {"ctrl-z ends a line", "ab\x1a" "cd", "lel", {"ab", "end", PAST_END}},
};

class FileItems : public testing::TestWithParam<ItemCase> {};

TEST_P(FileItems, ReadAsExpected) {
    const auto& c = GetParam();
    // The suite is instantiated without a name generator, so its tests are just numbered; the
    // description tells which case failed.
    EXPECT_EQ(readAll(c.bytes, c.ops), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rules, FileItems, testing::ValuesIn(ITEM_CASES));

TEST(FileItemsLongLines, PieceLimitIsTheCallers) {
    std::string line(1000, 'x');
    MemorySource source(line + "\r\n" + line + "y\r\n");
    // The line fills the piece exactly, and its line end goes with it; otherwise the next read
    // would give an empty piece. The second line has 1001 characters and so leaves "y" for a third
    // read.
    EXPECT_EQ(takeWholeLine(source, 1000), line);
    EXPECT_EQ(takeWholeLine(source, 1000), line);
    EXPECT_EQ(takeWholeLine(source, 1000), "y");
    EXPECT_TRUE(atDataEnd(source));
}

// A line is looked for in the held bytes a window at a time; the rules must
// hold wherever a window or a piece ends: a CR right after an LF, the LFs
// after a CR, a piece that ends on its line's LF or at its line end.
TEST(FileItemsLongLines, KeepTheLineRulesWhereverTheirBytesFall) {
    // Longer than any line below, so the piece limit never cuts one.
    constexpr std::size_t UNCUT = 100000;
    // Moves the line end along one byte at a time, from 4093 to 4098, so that it falls differently
    // against a window's edge.
    for (std::size_t before = 4093; before <= 4098; ++before) {
        const std::string a(before, 'a');
        // The CR after the LF belongs to the line, which therefore ends at the CR after b; the two
        // LFs behind that go with it.
        MemorySource crAfterLf(a + "\n\rb\r\n\nz");
        EXPECT_EQ(takeWholeLine(crAfterLf, UNCUT), a + "\n\rb") << before;
        EXPECT_EQ(takeWholeLine(crAfterLf, UNCUT), "z") << before;
        // The limit cuts the piece right after the LF. The CR then heads the next read and does
        // end a line, an empty one.
        MemorySource pieceOnLf(a + "\n\rz");
        EXPECT_EQ(takeWholeLine(pieceOnLf, before + 1), a + "\n") << before;
        EXPECT_EQ(takeWholeLine(pieceOnLf, before + 1), "") << before;
        EXPECT_EQ(takeWholeLine(pieceOnLf, before + 1), "z") << before;
        // The piece is full just before its line end, and CR and both LFs are still taken with it.
        MemorySource pieceAtEnd(a + "\r\n\nz");
        EXPECT_EQ(takeWholeLine(pieceAtEnd, before), a) << before;
        EXPECT_EQ(takeWholeLine(pieceAtEnd, before), "z") << before;
        // With LineEnds::Lf the CR stays in the line and the second LF ends an empty line of its
        // own. Ctrl+Z ends the data although a byte follows.
        MemorySource unix(a + "\r\n\nz\x1a" "y");
        EXPECT_EQ(takeWholeLine(unix, UNCUT, LineEnds::Lf), a + "\r") << before;
        EXPECT_EQ(takeWholeLine(unix, UNCUT, LineEnds::Lf), "") << before;
        EXPECT_EQ(takeWholeLine(unix, UNCUT, LineEnds::Lf), "z") << before;
        EXPECT_TRUE(atDataEnd(unix)) << before;
    }
}

TEST(FileItemsCtrlZ, IsNeverConsumed) {
    MemorySource source("a\r\n\x1a" "b\r\n");
    EXPECT_EQ(takeWholeLine(source), "a");
    EXPECT_EQ(takeWholeLine(source), std::nullopt);
    EXPECT_EQ(takeTextItem(source), std::nullopt);
    // Three bytes, "a", CR and LF, were taken; both failed reads left the source standing on the
    // Ctrl+Z.
    EXPECT_EQ(source.position(), 3u);
}

}  // namespace
}  // namespace kx
