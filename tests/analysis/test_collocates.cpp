// Collocates and dispersion of a phrase: the phrase's words are the node,
// its window runs from its first and last word, and a hit is counted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/collocates.h"
#include "analysis/dispersion.h"
#include "analysis/text_reader.h"
#include "analysis/word_sequences.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

TEST(Collocates, OfAPhraseCountFromItsEnds) {
    TempDir dir;
    writeFile("cat.txt", "The cat sat on the mat. The cat ran.\nA dog sat on the cat!\n\nthe\ncat\n");
    const CollocatesResult result = collocatesOf(runOver({"cat.txt"}), {"\"the cat\""}, {1, 1, 1});
    EXPECT_EQ(result.hits, 4u);
    std::vector<std::string> rows;
    for (const Collocate& c : result.collocates)
        rows.push_back(c.word + " " + std::to_string(c.left) + " " + std::to_string(c.right) + " " + std::to_string(c.together));
    EXPECT_EQ(rows, (std::vector<std::string>{"mat 1 0 1", "on 1 0 1", "ran 0 1 1", "sat 0 1 1"}));
}

TEST(Dispersion, PlacesAPhraseAtItsFirstWord) {
    TempDir dir;
    writeFile("a.txt", "x x x x x x x x x the\ncat\n\nthe\n\ncat\n");
    const DispersionResult result = dispersionOf(runOver({"a.txt"}), {"\"the cat\""});
    ASSERT_EQ(result.texts.size(), 1u);
    EXPECT_EQ(result.hits, 1u);
    EXPECT_EQ(result.texts[0].positions, 13u);
    EXPECT_EQ(result.texts[0].cells[9 * PLOT_CELLS / 13], 1u);
}

// A Unix text is walked in stretches of many lines, a DOS text line by line:
// the same words, breaks at the same empty lines (blanks, tabs and form
// feeds only), the same tail of a line longer than a piece.
TEST(Positions, OfAUnixTextInStretchesAreThoseOfItsLines) {
    TempDir dir;
    std::string lines;
    for (int i = 0; lines.size() < 3 * TextReader::STRETCH; ++i) {
        lines += "the cat sat " + std::to_string(i % 7) + " on the\nmat the\n";
        if (i % 5 == 0) lines += i % 10 == 0 ? " \t\f\n" : "\n";
        if (i == 400) lines += std::string(TextReader::DEFAULT_PIECE - 6, 'x') + " the " + std::string(100, ' ') + "\n";
    }
    std::string crlf;
    for (const char c : lines) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile("unix.txt", lines);
    writeFile("dos.txt", crlf);
    const auto rows = [](const std::string& name) { return sequenceList(runOver({name}), {2, 1}).table.records; };
    EXPECT_EQ(rows("unix.txt"), rows("dos.txt"));
    const DispersionResult unix = dispersionOf(runOver({"unix.txt"}), {"\"the mat\"", "cat"});
    const DispersionResult dos = dispersionOf(runOver({"dos.txt"}), {"\"the mat\"", "cat"});
    EXPECT_EQ(unix.hits, dos.hits);
    EXPECT_EQ(unix.positions, dos.positions);
    EXPECT_GT(unix.hits, 0u);
}

}  // namespace
}  // namespace kx::test
