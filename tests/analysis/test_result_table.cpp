// The two written forms of a result: TSV as spreadsheets read it, and the
// text form in the first text's encoding and line ends.
#include <gtest/gtest.h>

#include "analysis/result_table.h"
#include "tests/analysis/analysis_fixture.h"

namespace kx::test {
namespace {

ResultTable sample(std::string word) {
    ResultTable table;
    table.heading = "RANK  1 text";
    table.columns = {"rank", "word"};
    table.rows = {{"1  " + word}};
    table.records = {{"1", word}};
    return table;
}

TEST(Tsv, HasAHeaderAndNoTabOrLineEndInsideAField) {
    EXPECT_EQ(tsvOf(sample("a\tb\r\nc")), "rank\tword\n1\ta b  c\n");
    EXPECT_EQ(tsvOf(sample("café")), "rank\tword\n1\tcafé\n");  // UTF-8 whatever the text was
}

TEST(TextForm, TakesTheFirstTextsEncodingWhereItCan) {
    const TextForm cp437{LineEnds::CrLf, false};
    EXPECT_EQ(textFormOf(sample("café"), cp437), "RANK  1 text\r\n1  caf\x82\r\n");
    // No code for "€": the whole file is UTF-8, never a mix.
    EXPECT_EQ(textFormOf(sample("café €"), cp437), "RANK  1 text\r\n1  café €\r\n");
    EXPECT_EQ(textFormOf(sample("café"), {LineEnds::Lf, true}), "RANK  1 text\n1  café\n");
}

TEST(TsvNames, EndInTsvInAnyCase) {
    EXPECT_TRUE(namesTsv("poem.tsv"));
    EXPECT_TRUE(namesTsv("POEM.TSV"));
    EXPECT_FALSE(namesTsv("poem.rnk"));
    EXPECT_FALSE(namesTsv("tsv"));
}

}  // namespace
}  // namespace kx::test
