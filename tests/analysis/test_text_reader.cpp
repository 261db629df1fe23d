// Texts read as streams: line ends, line numbers, encodings, long lines in
// pieces cut after a blank, binary files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/text_reader.h"
#include "console/text_files.h"

namespace kx::test {
namespace {

// The three vectors run in parallel: index i in each belongs to the same piece.
struct Read {
    std::vector<std::string> pieces;
    std::vector<std::uint64_t> lines;
    std::vector<bool> goesOn;
};

Read readAll(const std::string& bytes, std::size_t pieceLimit = TextReader::DEFAULT_PIECE) {
    TextReader reader(std::make_unique<MemorySource>(bytes), pieceLimit);
    Read read;
    TextPiece piece;
    while (reader.next(piece)) {
        read.pieces.emplace_back(piece.text);
        read.lines.push_back(piece.line);
        read.goesOn.push_back(piece.lineGoesOn);
    }
    return read;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this by the argument's type and prints the short name in place of the raw
// bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// A line end closes a line and does not open another: "four" is the last line with or without one,
// and no empty fifth line follows.
const LineCase LINE_CASES[] = {
    {"cr_lf", "one\r\ntwo\r\n\r\nfour", {"one", "two", "", "four"}},
    {"lf", "one\ntwo\n\nfour\n", {"one", "two", "", "four"}},
    {"cr_only", "one\rtwo\r\rfour\r", {"one", "two", "", "four"}},
    // A Unix text keeps a CR inside a line; Ctrl+Z ends the data.
    {"lf_with_cr_inside", "a\rb\nc\n\x1a" "ignored", {"a\rb", "c"}},
    {"code_page_437", "caf\x82 \x9b\xe1\r\n", {"café ¢ß"}},
    {"utf8", "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve\n", {"café — naïve"}},
    // A head that is not UTF-8 makes the text code page 437.
    {"stray_byte_in_head", "caf\xc3\xa9\n\x82\n", {"caf├⌐", "é"}},
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, GiveTheFilesLinesAndNumbers) {
    const Read read = readAll(GetParam().bytes);
    EXPECT_EQ(read.pieces, GetParam().lines);
    // Numbers start at 1, and empty lines count too.
    for (std::size_t i = 0; i < read.lines.size(); ++i) EXPECT_EQ(read.lines[i], i + 1);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Forms, LineEnds, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& kept) { return std::string(kept.param.name); });

// A first line longer than the head: the first line end after it judges the
// form, so the lines after it keep their numbers, in each form.
TEST(LongLines, AFirstLineLongerThanTheHeadKeepsTheNumbersAfterIt) {
    std::string first;
    for (int i = 0; i < 20000; ++i) first += "abc ";
    first.pop_back();
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string bytes = first + end + "target" + end + "x" + end + "target" + end;
        TextReader reader(std::make_unique<MemorySource>(bytes));
        std::vector<std::string> after;
        TextPiece piece;
        while (reader.next(piece))
            if (piece.line > 1) after.push_back(std::to_string(piece.line) + ":" + std::string(piece.text));
        EXPECT_EQ(after, (std::vector<std::string>{"2:target", "3:x", "4:target"})) << int{end[0]};
        EXPECT_EQ(reader.form().lineEnds, end[0] == '\n' ? kx::LineEnds::Lf : kx::LineEnds::CrLf);
    }
}

TEST(Encodings, AStrayByteAfterTheHeadGoesThroughTheCodePage) {
    // The filler pushes \x82 beyond the scanned head, which is valid UTF-8. Only the stray byte
    // then goes through code page 437; the \xc3\xa9 after it still reads as one "é".
    const std::string filler(TEXT_FORM_SCAN, 'x');
    const Read read = readAll("caf\xc3\xa9\n" + filler + "\n\x82t\xc3\xa9\n");
    ASSERT_EQ(read.pieces.size(), 3u);
    EXPECT_EQ(read.pieces[0], "café");
    EXPECT_EQ(read.pieces[2], "été");
    EXPECT_EQ(read.lines[2], 3u);
}

TEST(LongLines, ComeInPiecesCutAfterABlankWithOneNumber) {
    // The first line has 22 characters against a limit of 12, so it needs at least two pieces, and
    // "next" makes the third.
    const Read read = readAll("alpha beta gamma delta\nnext\n", 12);
    ASSERT_GE(read.pieces.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i + 1 < read.pieces.size(); ++i) {
        EXPECT_EQ(read.lines[i], 1u) << read.pieces[i];
        if (read.goesOn[i]) {
            EXPECT_EQ(read.pieces[i].back(), ' ') << "a piece ends after a blank";
        }
        joined += read.pieces[i];
    }
    // The blank at each cut stays with its piece, so joining needs no separator.
    EXPECT_EQ(joined, "alpha beta gamma delta");
    EXPECT_EQ(read.pieces.back(), "next");
    EXPECT_EQ(read.lines.back(), 2u);
}

TEST(LongLines, KeepAMultiByteCharacterWhole) {
    // The limit falls inside "é": the piece must not split its two bytes.
    const Read read = readAll("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n", 3);
    // There is no blank to cut after here, so the test leaves open where the cuts fall and checks
    // that nothing is lost or garbled.
    std::string joined;
    for (const std::string& p : read.pieces) joined += p;
    EXPECT_EQ(joined, "ééééé");
    for (const std::uint64_t line : read.lines) EXPECT_EQ(line, 1u);
}

// The runs of bytes above ' ' in each piece, piece by piece: a word cut
// between two pieces shows as two.
std::vector<std::string> tokensOf(const std::string& bytes, bool stretches) {
    TextReader reader(std::make_unique<MemorySource>(bytes));
    std::vector<std::string> tokens;
    TextPiece piece;
    while (stretches ? reader.nextStretch(piece) : reader.next(piece)) {
        std::string token;
        for (const char c : piece.text) {
            if (static_cast<unsigned char>(c) > ' ') {
                token += c;
            } else if (!token.empty()) {
                tokens.push_back(std::move(token));
                token.clear();
            }
        }
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    return tokens;
}

// Many stretches' worth of `line`, numbered so that a token lost or moved shows.
std::string repeated(const std::string& line, std::size_t times = 4 * TextReader::STRETCH / 16) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += std::to_string(i) + line;
    return text;
}

TEST(Stretches, HoldTheWordsOfThePiecesInOrder) {
    const std::string longLine(TextReader::STRETCH + 100, 'w');
    const std::pair<const char*, std::string> cases[] = {
        {"lf", repeated(" one two\n")},
        {"crlf", repeated(" one two\r\n")},
        {"cr", repeated(" one two\r")},
        {"lf_then_cr_in_crlf", "first\r\n" + repeated(" a\n\rb c\r\n")},
        {"lfs_after_cr", repeated(" a b\r\n\n\n")},
        {"ctrl_z_ends_the_data", repeated(" a b\n", 3000) + "x\x1ay\n" + repeated(" c d\n")},
        {"invalid_utf8", repeated(" caf\xc3\xa9 caf\xe9 \xc3\n")},
        {"code_page", repeated(" \x82t\xe9 \x9a\n")},
        {"line_longer_than_a_stretch", repeated(" a b\n", 3000) + longLine + " tail\n" + repeated(" c d\n")},
        {"long_line_of_words", repeated(" a b", 20000) + "\n" + repeated(" c\n")},
        {"no_line_end_at_the_end", repeated(" a b\n") + "last words"},
        {"head_without_a_line_end", longLine + "\r\n" + repeated(" a\r\nb\n")},
    };
    for (const auto& [name, bytes] : cases) EXPECT_EQ(tokensOf(bytes, true), tokensOf(bytes, false)) << name;
}

TEST(BinaryFiles, AreSkippedWhole) {
    TextReader reader(std::make_unique<MemorySource>(std::string("text\0more\n", 10)));
    EXPECT_TRUE(reader.binary());
    TextPiece piece;
    EXPECT_FALSE(reader.next(piece));
}

TEST(Opening, NamesTheReason) {
    const auto reason = [](const std::string& path) {
        try {
            openText(path);
        } catch (const ReadFailure& failure) {
            return failure.reason;
        }
        return std::string("opened");
    };
    EXPECT_EQ(reason("/nonexistent/file.txt"), "not found");
    EXPECT_EQ(reason("/"), "is a folder");
    EXPECT_EQ(reason("/dev/null"), "not a regular file");
}

}  // namespace
}  // namespace kx::test
