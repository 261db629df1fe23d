// The frequency list and the word index: ranks with ties, the collation
// order, references, and the same bytes from any number of threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analysis/kwic_hits.h"
#include "analysis/partial_counts.h"
#include "analysis/word_lists.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// The collation comes from the environment: each test sets it.
class Collation {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // need not stay valid once the environment is changed.
    explicit Collation(const char* locale) {
        const char* old = std::getenv("LC_ALL");
        saved_ = old != nullptr ? old : "";
        had_ = old != nullptr;
        setenv("LC_ALL", locale, 1);
    }
    // Puts LC_ALL back as it was, so one test's locale does not leak into the next. Declare the
    // object before the call under test and keep it alive until the results are in.
    ~Collation() {
        if (had_)
            setenv("LC_ALL", saved_.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    std::string saved_;
    // An unset LC_ALL and one set to the empty string both leave saved_ empty. This flag tells
    // them apart, so that an unset variable is removed again and not set to nothing.
    bool had_;
};

// Picks one field out of each record by position: the word is field 4 in a frequency list and
// field 0 in an index.
std::vector<std::string> column(const ResultTable& table, std::size_t field) {
    std::vector<std::string> values;
    for (const auto& record : table.records) values.push_back(record[field]);
    return values;
}

TEST(Rank, TiesShareTheLowestRankInAlphabeticalOrder) {
    TempDir dir;
    Collation c("C.UTF-8");
    writeFile("t.txt", "b a c b a d b\nd e\n");
    const WordList list = rankWords(runOver({"t.txt"}));
    EXPECT_EQ(tsvOf(list.table),
              "rank\tcount\tpercent\tcumulative\tword\ttexts\n"
              "1\t3\t33.33\t33.33\tb\t1\n"
              "2\t2\t22.22\t55.56\ta\t1\n"
              "2\t2\t22.22\t77.78\td\t1\n"
              "4\t1\t11.11\t88.89\tc\t1\n"
              "4\t1\t11.11\t100.00\te\t1\n");
    EXPECT_EQ(list.table.heading, "RANK  1 text  9 tokens  5 types  type/token 0.56");
    EXPECT_EQ(list.table.rows[1].text, "      2         2   22.22   55.56  a");
    // Counts in the thousands, as common words have.
    std::string common;
    for (const auto& [word, count] : {std::pair{"y", 5000}, {"x", 5000}, {"w", 4096}, {"v", 4095}, {"u", 4095}, {"z", 3}})
        for (int k = 0; k < count; ++k) common += std::string(word) + (k % 10 == 9 ? "\n" : " ");
    writeFile("common.txt", common);
    const ResultTable table = rankWords(runOver({"common.txt"})).table;
    EXPECT_EQ(column(table, 4), (std::vector<std::string>{"x", "y", "w", "u", "v", "z"}));
    EXPECT_EQ(column(table, 0), (std::vector<std::string>{"1", "1", "3", "4", "4", "6"}));
}

// The written list is made in parts of many rows side by side: its bytes are
// those of the whole table, with ties across the parts' bounds.
TEST(Rank, WrittenInPartsIsTheWholeTable) {
    TempDir dir;
    Collation c("C.UTF-8");
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        std::string word;
        for (int n = i; word.empty() || n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
        for (int k = 0; k <= i % 3 + (i % 1000 == 0 ? 5 : 0); ++k) text += word + (k % 8 == 7 ? "\n" : " ");
    }
    writeFile("many.txt", text + "\n");
    for (const unsigned threads : {1u, 3u}) {
        const AnalysisRun run = runOver({"many.txt"}, threads);
        const ResultTable whole = rankWords(run).table;
        for (const TableForm form : {TableForm::Tsv, TableForm::Text}) {
            std::string streamed;
            writeRank(run, form, [&streamed](std::string_view bytes) { streamed.append(bytes); });
            EXPECT_EQ(streamed, form == TableForm::Tsv ? tsvOf(whole) : textFormOf(whole)) << threads << " threads";
            EXPECT_GT(whole.rows.size(), 32768u);
        }
    }
}

TEST(Rank, StopListAndMinimumLengthLeaveWordsOutOfTheTotals) {
    TempDir dir;
    Collation c("C.UTF-8");
    writeFile("t.txt", "The cat and THE hat, a cat.\n");
    writeFile("stop.txt", "the\nAND\n");
    AnalysisRun run = runOver({"t.txt"});
    run.words.stopWords = readStopList("stop.txt");
    run.words.stopList = "stop.txt";
    run.words.minLength = 2;
    const WordList list = rankWords(run);
    EXPECT_EQ(column(list.table, 4), (std::vector<std::string>{"cat", "hat"}));
    EXPECT_EQ(list.tokens, 3u);
    // Row 1 says what was left out.
    EXPECT_EQ(list.table.heading, "RANK  1 text  3 tokens  2 types  type/token 0.67  stop list: stop.txt, 2 letters or more");
    run.words.stopList.clear();
    run.words.stopWords.clear();
    EXPECT_EQ(indexWords(run).table.heading, "ALPHABETIZE  1 text  6 tokens  4 types  type/token 0.67  2 letters or more");
}

// However the texts are shared out to threads, a word's texts are counted once each.
TEST(Rank, TextsAreTheTextsThatHoldTheWord) {
    TempDir dir;
    Collation c("C.UTF-8");
    writeFile("a.txt", "anger anger calm\n");
    writeFile("b.txt", "calm\nanger\n");
    writeFile("c.txt", "anger rage\n");
    for (const unsigned threads : {1u, 2u, 3u}) {
        const ResultTable table = rankWords(runOver({"a.txt", "b.txt", "c.txt"}, threads)).table;
        EXPECT_EQ(column(table, 4), (std::vector<std::string>{"anger", "calm", "rage"})) << threads;
        EXPECT_EQ(column(table, 5), (std::vector<std::string>{"3", "2", "1"})) << threads;
    }
}

// One text and the order its index must have under a locale. `order` holds the forms as shown, so
// it is lower case where caseCounts is false.
struct OrderCase {
    const char* name;
    const char* locale;
    bool caseCounts;
    std::string text;
    std::vector<std::string> order;
};

// GoogleTest finds this overload through the namespace of OrderCase and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

// The words are chosen so that plain code point order would fail. 'Z' is below 'a' and 'é' is
// above 'z', yet apple must precede Zebra and école must precede zoo. The letter ä sorts beside a
// in the German case but after z in the Swedish one, which shows that the locale's own rules are
// applied.
const OrderCase ORDERS[] = {
    {"accent_sorts_with_its_letter", "C.UTF-8", false, "zoo école ecole", {"ecole", "école", "zoo"}},
    {"root_not_code_points", "C.UTF-8", true, "Zebra apple", {"apple", "Zebra"}},
    {"posix_is_root", "POSIX", true, "Zebra apple", {"apple", "Zebra"}},
    {"codeset_and_modifier_stripped", "de_DE.UTF-8@euro", false, "zebra Äpfel apfel", {"apfel", "äpfel", "zebra"}},
    {"swedish_letters_last", "sv_SE.UTF-8", false, "ära zoo arm", {"arm", "zoo", "ära"}},
};

class IndexOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(IndexOrder, IsTheLocalesCollation) {
    TempDir dir;
    Collation c(GetParam().locale);
    writeFile("t.txt", GetParam().text + "\n");
    AnalysisRun run = runOver({"t.txt"});
    run.words.caseCounts = GetParam().caseCounts;
    EXPECT_EQ(column(indexWords(run).table, 0), GetParam().order);
}

// The case names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Locales, IndexOrder, ::testing::ValuesIn(ORDERS),
                         [](const auto& kept) { return std::string(kept.param.name); });

// A line is cited once however often it holds the word; file_count counts them all.
TEST(Index, ListsEveryReferenceByText) {
    TempDir dir;
    Collation c("C.UTF-8");
    writeFile("poem.txt", "Anger\nquiet\n\nanger and ANGER\n");
    writeFile("pangrams.txt", "no\nanger\n");
    const WordList list = indexWords(runOver({"poem.txt", "pangrams.txt"}));
    EXPECT_EQ(tsvOf(list.table),
              "word\tcount\tfile\tlines\tfile_count\n"
              "and\t1\tpoem.txt\t4\t1\n"
              "anger\t4\tpoem.txt\t1,4\t3\n"
              "anger\t4\tpangrams.txt\t2\t1\n"
              "no\t1\tpangrams.txt\t1\t1\n"
              "quiet\t1\tpoem.txt\t2\t1\n");
    EXPECT_EQ(list.table.rows[1].text, "anger                      4  poem.txt:1,4 pangrams.txt:2");
}

// Past 32 MB of references the store spills to a private temporary file,
// cuts it once into parts of consecutive words and reads each part back:
// several parts, and one word alone more than a part ("zzzz", 2.2 million
// lines of its own text). A temporary that cannot be made says why.
TEST(Index, ReferencesPastTheMemoryBoundComeBackWholeAndLeaveNoFile) {
    TempDir dir;
    Collation c("C.UTF-8");
    const std::string temporary = dir.path() + "/tmp";
    std::filesystem::create_directory(temporary);
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
    setenv("TMPDIR", temporary.c_str(), 1);

    // 9.6 million distinct (word, line) references over 600 words.
    std::vector<std::string> words;
    for (int i = 0; i < 600; ++i) words.push_back(std::string(1, static_cast<char>('a' + i % 26)) + std::string(1, static_cast<char>('a' + i / 26 % 26)) + "x");
    std::map<std::string, std::vector<std::uint64_t>> expected;
    std::string text;
    for (std::uint64_t line = 1; line <= 600000; ++line) {
        for (int k = 0; k < 16; ++k) {
            const std::string& w = words[(line * 7 + static_cast<std::uint64_t>(k) * 37) % 600];
            text += w + " ";
            auto& lines = expected[w];
            if (lines.empty() || lines.back() != line) lines.push_back(line);
        }
        text += "\n";
    }
    writeFile("big.txt", text);
    text.clear();
    for (std::uint64_t line = 1; line <= 2200000; ++line) {
        text += "zzzz\n";
        expected["zzzz"].push_back(line);
    }
    writeFile("lines.txt", text);
    const WordList list = indexWords(runOver({"big.txt", "lines.txt"}));
    // With no folder for the temporary file, the cause in words.
    const std::string missing = dir.path() + "/none";
    setenv("TMPDIR", missing.c_str(), 1);
    try {
        indexWords(runOver({"big.txt"}));
        ADD_FAILURE() << "no temporary file, yet no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, PATH_NOT_FOUND);
        EXPECT_EQ(error.words, "cannot make a temporary file in " + missing + ": no such folder");
    }
    if (oldTmp != nullptr)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");

    ASSERT_EQ(list.table.records.size(), expected.size());
    std::size_t i = 0;
    for (const auto& [word, lines] : expected) {
        std::string joined;
        for (const std::uint64_t l : lines) joined += (joined.empty() ? "" : ",") + std::to_string(l);
        ASSERT_EQ(list.table.records[i][0], word);
        ASSERT_EQ(list.table.records[i][2], word == "zzzz" ? "lines.txt" : "big.txt");
        ASSERT_EQ(list.table.records[i][3], joined) << word;
        ++i;
    }
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

TEST(Texts, ALongTextCanBeBrokenOffWithinIt) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "word " + std::to_string(i % 10) + "\n";
    writeFile("long.txt", text);
    int asked = 0;
    AnalysisRun run = runOver({"long.txt"});
    run.progress = [&asked](std::size_t, std::size_t) { return ++asked < 2; };
    const WordList list = rankWords(run);
    EXPECT_GE(asked, 2);
    EXPECT_TRUE(list.report.brokenOff);
    asked = 0;
    const KwicResult found = searchTexts(run, {"word"});
    EXPECT_TRUE(found.search.report.brokenOff);
    EXPECT_GT(found.hits->size(), 0u);
    EXPECT_LT(found.hits->size(), 5000u);
}

TEST(Texts, BinaryAndUnreadableOnesAreReportedAndSkipped) {
    TempDir dir;
    writeFile("good.txt", "word\n");
    // The length is given because the constructor from a plain literal would stop at the zero byte
    // and write just "ab".
    writeFile("binary.dat", std::string("ab\0cd", 5));
    const WordList list = rankWords(runOver({"good.txt", "binary.dat", "missing.txt"}));
    // An ASSERT, because the next lines index into the list. The problems come in the order of the
    // texts, and the skipped texts count neither as read nor in the totals.
    ASSERT_EQ(list.report.problems.size(), 2u);
    EXPECT_EQ(list.report.problems[0].label, "binary.dat");
    EXPECT_EQ(list.report.problems[0].reason, "binary");
    EXPECT_EQ(list.report.problems[1].reason, "not found");
    EXPECT_EQ(list.report.textsRead, 1u);
    EXPECT_EQ(list.tokens, 1u);
    EXPECT_EQ(list.table.heading, "RANK  1 text  1 token  1 type  type/token 1.00");
}

// Texts whose words first appear in different texts and forms: the counts
// must keep the first text's form, the texts once each, the order first
// seen and the text order of references, whichever thread counts first.
TEST(Threads, GiveTheOneThreadResultByteForByte) {
    TempDir dir;
    Collation c("C.UTF-8");
    std::vector<std::string> mixed;
    for (int i = 0; i < 23; ++i) {
        std::string text;
        for (int k = 0; k < 40 + i * 7; ++k)
            text += "w" + std::to_string((k * (i + 3)) % 31) + (k % 5 != 0 ? " é " : i % 3 == 1 ? " STRASSE\n" : " Straße\n");
        if (i % 4 == 0) text += "Unique" + std::to_string(i) + "\n";
        mixed.push_back("t" + std::to_string(i) + ".txt");
        writeFile(mixed.back(), text);
    }
    // The first text, long, has its thread to itself: the others are done
    // first, with the other form of a word the long one ends with. Its
    // types are too many to be handed on at once, and most are met again
    // past each cut.
    const auto letters = [](int n) {
        std::string word = "v";
        for (; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
        return word;
    };
    std::string longText;
    for (int k = 0; k < 80000; ++k) longText += letters(k % 39989) + (k % 13 == 0 ? "\n" : " ");
    writeFile("long.txt", longText + "Straße Maße\n");
    std::vector<std::string> lateForm{"long.txt"};
    for (int i = 0; i < 9; ++i) {
        lateForm.push_back("s" + std::to_string(i) + ".txt");
        writeFile(lateForm.back(), "STRASSE MASSE " + letters(i * 7) + " strasse new" + letters(i % 3) + "\n");
    }
    // Word options: case counts, full folding, a least length that leaves
    // types out of the list read on several threads.
    struct Options {
        bool caseCounts, fullFolding;
        std::size_t minLength;
    };
    for (const auto& files : {mixed, lateForm})
        for (const Options& options : {Options{false, false, 1}, {true, false, 1}, {false, true, 1}, {false, false, 4}}) {
            AnalysisRun one = runOver(files, 1);
            one.words.caseCounts = options.caseCounts;
            one.words.fullFolding = options.fullFolding;
            one.words.minLength = options.minLength;
            const std::string rank = tsvOf(rankWords(one).table), index = tsvOf(indexWords(one).table);
            const std::string shown = textFormOf(indexWords(one).table);
            // Partial counts list the types in the order first seen.
            const auto partial = [](const AnalysisRun& run) {
                std::string out;
                writePartial(run, PartialOf{"rank"}, 1, [&out](std::string_view bytes) { out.append(bytes); });
                return out;
            };
            const std::string firstSeen = partial(one);
            for (const unsigned threads : {2u, 5u, 8u, 64u}) {
                SCOPED_TRACE(files[0] + ", " + std::to_string(threads) + " threads");
                AnalysisRun many = runOver(files, threads);
                many.words = one.words;
                EXPECT_EQ(tsvOf(rankWords(many).table), rank);
                EXPECT_EQ(tsvOf(indexWords(many).table), index);
                EXPECT_EQ(textFormOf(indexWords(many).table), shown);
                EXPECT_EQ(partial(many), firstSeen);
            }
        }
}

}  // namespace
}  // namespace kx::test
