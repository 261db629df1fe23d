// Keyword in context: whole-word hits compared as words, contexts across
// lines, the row's layout, and the three orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/engine_handles.h"
#include "analysis/kwic_hits.h"
#include "analysis/engine/kxanalysis.h"
#include "console/utf8.h"
#include "analysis/result_format.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// Every hit, in text order, as the search hands them on.
std::vector<KwicHit> hitsOf(const AnalysisRun& run, const std::vector<std::string>& terms) {
    // The callback is given each hit by const reference, so the hits are copied into a vector that
    // the tests can index and count after the search has ended.
    std::vector<KwicHit> hits;
    searchTexts(run, terms, [&hits](const KwicHit& hit) { hits.push_back(hit); });
    return hits;
}

// Joins three columns of each record as line:keyword|right context, such as "4:Beta|a". Columns 0
// and 2, the text's name and the left context, are left out.
std::vector<std::string> keywords(const ResultTable& table) {
    std::vector<std::string> out;
    for (const auto& record : table.records) out.push_back(record[1] + ":" + record[3] + "|" + record[4]);
    return out;
}

TEST(Kwic, FindsWholeWordsAsWordsAreCompared) {
    TempDir dir;
    // The literal is split after \x9f because a hex escape takes every hex digit that follows: the
    // "e" of "straße" would otherwise become part of it.
    writeFile("t.txt", "Love, loved LOVE lovely\nglove love's\nSTRASSE stra\xc3\x9f" "e strasse STRAẞE\n");
    std::vector<std::string> found;
    for (const KwicHit& hit : hitsOf(runOver({"t.txt"}), {"love", "strasse", "lov?d"})) found.push_back(std::to_string(hit.line) + ":" + hit.keyword);
    // The ? in "lov?d" stands for the "e" of "loved". "lovely", "glove" and "love's" are other
    // words than "love", and without full folding "strasse" does not reach the two spellings with
    // ß or ẞ.
    EXPECT_EQ(found, (std::vector<std::string>{"1:Love", "1:loved", "1:LOVE", "3:STRASSE", "3:strasse"}));
    // ß is a letter of its own; ẞ folds to it, and full folding makes it ss.
    AnalysisRun run = runOver({"t.txt"});
    found.clear();
    for (const KwicHit& hit : hitsOf(run, {"straße"})) found.push_back(hit.keyword);
    EXPECT_EQ(found, (std::vector<std::string>{"straße", "STRAẞE"}));
    run.words.fullFolding = true;
    found.clear();
    for (const KwicHit& hit : hitsOf(run, {"strasse"})) found.push_back(hit.keyword);
    EXPECT_EQ(found, (std::vector<std::string>{"STRASSE", "straße", "strasse", "STRAẞE"}));
}

// The byte search for candidate lines finds a line with any character whose
// compared form holds ASCII under the folding in force, and no other: checked
// against ICU's folding over every code point of the first three planes.
TEST(Kwic, CandidateLinesFollowTheFolding) {
    const kxa_api& api = analysisEngine();
    // The braces give all three elements the type int, as a braced list in a range-for needs a
    // single element type.
    for (const int folding : {int{KXA_CASE}, 0, int{KXA_FULL_FOLD}}) {
        // Each line tried below is one non-ASCII character, so it can't hold a plain "q". What
        // makes it a candidate is its folding alone, and any ASCII in the folded form will do:
        // under folding 0 the Kelvin sign U+212A folds to "k" and must be a candidate, though the
        // term is "q".
        const char* terms[] = {"q"};
        const std::size_t lengths[] = {1};
        kxa_pattern* pattern = api.pattern_new(terms, lengths, 1, folding);
        ASSERT_NE(pattern, nullptr);
        for (char32_t c = 0x80; c < 0x30000; ++c) {
            // Surrogates are no characters of their own and have no valid UTF-8 form.
            if (c >= 0xD800 && c < 0xE000) continue;
            const std::string line = encodeUtf8(c);
            char folded[64];
            // The minimum keeps the scan below inside `folded` should the returned length exceed
            // the buffer.
            const std::size_t n = std::min(api.fold(line.data(), line.size(), folding, folded, sizeof folded), sizeof folded);
            // In UTF-8 a byte below 0x80 is always an ASCII character. The cast matters where char
            // is signed: a lead byte such as 0xC3 would be negative and pass as ASCII.
            const bool ascii = std::any_of(folded, folded + n, [](char b) { return static_cast<unsigned char>(b) < 0x80; });
            // A result below the line's length is the place of a candidate; the length or more
            // means there is none.
            const bool candidate = api.pattern_candidate(pattern, line.data(), line.size(), 0) < line.size();
            ASSERT_EQ(candidate, ascii) << "U+" << std::hex << static_cast<unsigned>(c) << " folding " << folding;
        }
        // The folding is fixed when a pattern is made, so each round makes and frees its own.
        api.pattern_free(pattern);
    }
}

TEST(Kwic, PatternsMatchWithinOneWord) {
    TempDir dir;
    writeFile("t.txt", "anger angry danger an-ger angst\n");
    std::vector<std::string> found;
    for (const KwicHit& hit : hitsOf(runOver({"t.txt"}), {"ang*"})) found.push_back(hit.keyword);
    // The pattern must match from the word's first letter, which rules out "danger"; "an-ger"
    // fails because no "ang" stands in it.
    EXPECT_EQ(found, (std::vector<std::string>{"anger", "angry", "angst"}));
}

// One row per kind of term: what it finds in one text, with case ignored
// or counting. A /RE/ matches a whole word's compared form.
TEST(Kwic, TermsFindTheirHits) {
    TempDir dir;
    writeFile("t.txt",
              "The colour and the color. Begin beginning began BEGINS.\nCats catalog dog Colour\n"
              "In the beginning God created\nthe heaven. In the\n\nbeginning was in the, Beginning\n");
    const struct {
        const char* name;
        std::vector<std::string> terms;
        bool caseCounts;
        std::vector<std::string> hits;  // line:keyword
    } cases[] = {
        {"word", {"colour"}, false, {"1:colour", "2:Colour"}},
        {"pattern", {"beg*"}, false, {"1:Begin", "1:beginning", "1:began", "1:BEGINS", "3:beginning", "6:beginning", "6:Beginning"}},
        {"expression", {"/colou?r/"}, false, {"1:colour", "1:color", "2:Colour"}},
        {"expression with a class", {"/begin\\w*/"}, false,
         {"1:Begin", "1:beginning", "1:BEGINS", "3:beginning", "6:beginning", "6:Beginning"}},
        {"expression, case counts", {"/Begin\\w*/"}, true, {"1:Begin", "6:Beginning"}},
        {"expression matches whole words", {"/cat|dog/"}, false, {"2:dog"}},
        {"expression and word", {"/c.t.*/", "began"}, false, {"1:began", "2:Cats", "2:catalog"}},
        // A phrase runs across a line end and punctuation, never across an empty line.
        {"phrase", {"\"in the beginning\""}, false, {"3:In the beginning", "6:in the, Beginning"}},
        {"phrase, case counts", {"\"In the beginning\""}, true, {"3:In the beginning"}},
        {"phrase with an expression", {"\"the /begin\\w*/\""}, false, {"3:the beginning", "6:the, Beginning"}},
        {"phrase across a line end", {"\"created the\""}, false, {"3:created the"}},
        {"phrase and its own word", {"\"colour and\"", "and"}, false, {"1:colour and", "1:and"}},
    };
    for (const auto& c : cases) {
        AnalysisRun run = runOver({"t.txt"});
        run.words.caseCounts = c.caseCounts;
        std::vector<std::string> found;
        for (const KwicHit& hit : hitsOf(run, c.terms)) found.push_back(std::to_string(hit.line) + ":" + hit.keyword);
        EXPECT_EQ(found, c.hits) << c.name;
    }
}

// The byte search looks for a literal only where every match holds it.
TEST(Kwic, ExpressionsNameTheirLiteralOnlyWhereItIsSure) {
    const kxa_api& api = analysisEngine();
    // A candidate is only a line worth a closer look. In /colou?r/ the "u" may be missing, so
    // "colo" is what every match holds: "colr" is passed over, while "colr colo" is a candidate
    // without holding a match. /cat|dog/ has no literal common to both branches, so every line has
    // to be looked at.
    const struct {
        const char* term;
        const char* line;
        bool candidate;
    } cases[] = {
        {"/begin\\w*/", "no such word", false}, {"/begin\\w*/", "BEGINNING", true},
        {"/colou?r/", "colr", false},              {"/colou?r/", "colr colo", true},
        {"/cat|dog/", "anything", true},          {"/(?i)x/", "anything", true},
    };
    for (const auto& c : cases) {
        const char* terms[] = {c.term};
        const std::size_t lengths[] = {std::strlen(c.term)};
        kxa_pattern* pattern = api.pattern_new(terms, lengths, 1, 0);
        ASSERT_NE(pattern, nullptr) << c.term;
        const std::size_t length = std::strlen(c.line);
        EXPECT_EQ(api.pattern_candidate(pattern, c.line, length, 0) < length, c.candidate) << c.term << " in " << c.line;
        api.pattern_free(pattern);
    }
    // An unclosed group is reported with the term itself in the message; an empty string means the
    // term was accepted, as one with a closed group is.
    EXPECT_NE(termError(api, "/(/", 0).find("/(/: not a regular expression"), std::string::npos);
    EXPECT_EQ(termError(api, "/a(b)/", 0), "");
}

// An empty line between adds no second blank.
TEST(Kwic, ContextsReachIntoTheLinesAround) {
    TempDir dir;
    writeFile("t.txt", "first line\n\nof text\nanger\n\nlast line here\n");
    const std::vector<KwicHit> hits = hitsOf(runOver({"t.txt"}), {"anger"});
    ASSERT_EQ(hits.size(), 1u);
    // The left context comes without the blank before the keyword, which the row adds, while the
    // right context keeps its own leading blank.
    EXPECT_EQ(hits[0].left, "first line of text");
    EXPECT_EQ(hits[0].right, " last line here");
}

// Contexts are counted in characters, not bytes, and every run of blanks,
// tabs and control characters is one blank.
TEST(Kwic, ContextsCountCharactersAndCollapseBlanks) {
    TempDir dir;
    // Every letter here takes two bytes. The four words expected on the left are 39 characters but
    // 75 bytes, so a limit counted in bytes would cut them short; the fifth word, of ú, falls
    // outside on both sides.
    writeFile("t.txt",
              "\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\t\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3  "
              "\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\t\x01\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9 "
              "\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1 anger "
              "\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\t\t\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9 "
              "\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\x02 \u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3 "
              "\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\u00FA\n");
    const std::vector<KwicHit> hits = hitsOf(runOver({"t.txt"}), {"anger"});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].left,
              "\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3 \u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED "
              "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9 \u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1");
    EXPECT_EQ(hits[0].right,
              " \u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1\u00E1 \u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9 "
              "\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED\u00ED \u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3\u00F3");
}

// What follows the keyword on the row is what follows it in the text: no
// blank before a comma, one where a line ends.
TEST(Kwic, TheRowShowsTheTextAfterTheKeywordAsItIs) {
    TempDir dir;
    writeFile("t.txt", "the Raven, never\nQuoth the Raven\n\"Nevermore.\"\n");
    const ResultTable table = held(kwicTable(searchTexts(runOver({"t.txt"}), {"raven"}), KwicOrder::Text));
    ASSERT_EQ(table.rows.size(), 2u);
    // Index 45 is column 46, where the keyword starts, which leaves 35 characters up to column 80.
    EXPECT_EQ(table.rows[0].text.substr(45), "Raven, never Quoth the Raven \"Never");  // cut at column 80
    EXPECT_EQ(table.rows[1].text.substr(45), "Raven \"Nevermore.\"");
    // The record isn't cut at the row's width: it holds "Nevermore." whole where the row stops at
    // "Never".
    EXPECT_EQ(table.records[0][4], ", never Quoth the Raven \"Nevermore.\"");
}

// Columns are 1-based: the reference in 1..14, the left context ending in
// 44, the keyword from 46.
TEST(KwicRow, AlignsOnTheKeyword) {
    KwicHit hit;
    hit.line = 12;
    hit.left = "a left context far longer than the room it is given";
    hit.keyword = "anger";
    hit.right = " and a right context that runs on past the end of the row";
    const ResultRow row = kwicRow("poem.txt", hit);
    EXPECT_EQ(row.text.substr(0, 15), "poem.txt:12    ");
    EXPECT_EQ(characterCount(row.text), 80u);
    // The left context loses its beginning, not its end: its last 29 characters and one blank fill
    // indexes 15 to 44.
    EXPECT_EQ(row.text.substr(15, 30), "ger than the room it is given ");
    EXPECT_EQ(row.text.substr(45, 6), "anger ");
    // The mark counts from 0, so 45 is column 46, and it covers the keyword without the blank
    // after it.
    EXPECT_EQ(row.markFrom, 45u);
    EXPECT_EQ(row.markLength, 5u);

    hit.left.clear();  // a hit at a text's start
    hit.right.clear();  // and at its end
    const ResultRow alone = kwicRow("a-very-long-file-name.txt", hit);
    // A reference too long for its 14 columns gives up the front of the name and keeps the line
    // number: « and "e-name.txt:12" make 14 characters, then 31 blanks lead to the keyword. « is
    // two bytes, so the padding has to count characters.
    EXPECT_EQ(alone.text, "\u00ABe-name.txt:12" + std::string(31, ' ') + "anger");
}

// The written contexts end at word boundaries and hold what the row shows.
TEST(KwicTable, WrittenContextsAreWholeWordsAndHoldTheRowsContexts) {
    TempDir dir;
    const std::string before = "whosoever therefore shall humble himself as this little child, the same is",
                      after = " greatest in the kingdom of heaven, established for evermore and ever";
    writeFile("t.txt", before + " anger" + after + "\n");
    const ResultTable table = held(kwicTable(searchTexts(runOver({"t.txt"}), {"anger"}), KwicOrder::Text));
    ASSERT_EQ(table.records.size(), 1u);
    const std::string& left = table.records[0][2];
    const std::string& right = table.records[0][4];
    EXPECT_EQ(left, "himself as this little child, the same is");
    EXPECT_EQ(right, "greatest in the kingdom of heaven, established");
    const std::string& row = table.rows[0].text;
    // The row shows 29 characters on each side, cutting through words: the left starts with "his"
    // of "this", the right ends with "he" of "heaven". The offsets work as byte offsets because
    // the text is all ASCII.
    const std::string shownLeft = row.substr(15, 29), shownRight = row.substr(51);
    EXPECT_EQ(left.substr(left.size() - shownLeft.size()), shownLeft);
    EXPECT_EQ(right.substr(0, shownRight.size()), shownRight);
}

TEST(KwicTable, SortsByKeywordThenContextKeepingTextOrderForTies) {
    TempDir dir;
    // The expected orders depend on collation, so the locale is fixed before any table is sorted
    // and unset again at the end.
    setenv("LC_ALL", "C.UTF-8", 1);
    writeFile("t.txt", "zeta Beta x\nalpha beta b\nc alpha beta a\nalpha Beta a\n");
    const KwicResult result = searchTexts(runOver({"t.txt"}), {"beta", "alpha"});
    EXPECT_EQ(keywords(held(kwicTable(result, KwicOrder::Text))),
              (std::vector<std::string>{"1:Beta|x alpha beta b c alpha beta a alpha Beta", "2:alpha|beta b c alpha beta a alpha Beta a",
                                        "2:beta|b c alpha beta a alpha Beta a", "3:alpha|beta a alpha Beta a",
                                        "3:beta|a alpha Beta a", "4:alpha|Beta a", "4:Beta|a"}));
    std::vector<std::string> byRight;
    for (const auto& r : held(kwicTable(result, KwicOrder::KeywordRight)).records) byRight.push_back(r[1] + r[3]);
    EXPECT_EQ(byRight, (std::vector<std::string>{"4alpha", "3alpha", "2alpha", "4Beta", "3beta", "2beta", "1Beta"}));
    std::vector<std::string> byLeft;
    for (const auto& r : held(kwicTable(result, KwicOrder::KeywordLeft)).records) byLeft.push_back(r[1] + r[3]);
    EXPECT_EQ(byLeft, (std::vector<std::string>{"4alpha", "3alpha", "2alpha", "4Beta", "3beta", "2beta", "1Beta"}));
    unsetenv("LC_ALL");
}

TEST(KwicTable, TiesKeepTextOrder) {
    TempDir dir;
    writeFile("c.txt", "x RAGE y\n");
    writeFile("a.txt", "x Rage y\n");
    writeFile("b.txt", "x rage y\n");
    // Keywords and contexts are equal once case is ignored. The texts are given out of
    // alphabetical order, so a tie settled by name would show as a, b, c.
    const KwicResult result = searchTexts(runOver({"c.txt", "a.txt", "b.txt"}), {"rage"});
    for (const KwicOrder order : {KwicOrder::KeywordRight, KwicOrder::KeywordLeft}) {
        std::vector<std::string> texts;
        for (const auto& r : held(kwicTable(result, order)).records) texts.push_back(r[0]);
        EXPECT_EQ(texts, (std::vector<std::string>{"c.txt", "a.txt", "b.txt"}));
    }
}

TEST(KwicTable, SaysWhenNothingMatched) {
    TempDir dir;
    writeFile("a.txt", "nothing here\n");
    writeFile("b.txt", "nor here\n");
    const ResultTable table = held(kwicTable(searchTexts(runOver({"a.txt", "b.txt"}), {"anger", "rage"}), KwicOrder::Text));
    // With no hits the heading still names the terms and counts the texts searched.
    EXPECT_EQ(table.heading, "No match for anger rage in 2 texts");
    EXPECT_TRUE(table.records.empty());
}

}  // namespace
}  // namespace kx::test
