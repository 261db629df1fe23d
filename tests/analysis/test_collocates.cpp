// Collocates and dispersion of a phrase: the phrase's words are the node,
// its window runs from its first and last word, and a hit is counted once.
#include <gtest/gtest.h>

#include "analysis/collocates.h"
#include "analysis/dispersion.h"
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

}  // namespace
}  // namespace kx::test
