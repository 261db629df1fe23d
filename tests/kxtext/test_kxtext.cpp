// kxtext from the shell: its exit statuses, standard input, and the same
// bytes as the modules' files for the same input.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "analysis/code_file.h"
#include "analysis/kwic.h"
#include "analysis/word_lists.h"
#include "tests/kxtext/kxtext_run.h"

namespace kx::test {
namespace {

struct StatusCase {
    const char* name;
    std::string arguments, input;
    int status;
    std::string out;  // the start of standard output
    std::string err;  // a part of standard error
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

const char* const TEXT = "Anger is a short madness.\nRage, anger.\n";

const StatusCase STATUS_CASES[] = {
    {"rank_of_a_file", "rank t.txt", "", 0, "rank\tcount\tpercent\tcumulative\tword\n1\t2\t", ""},
    {"rank_of_standard_input", "rank", TEXT, 0, "rank\tcount\tpercent\tcumulative\tword\n1\t2\t", ""},
    {"dash_is_standard_input", "index -", TEXT, 0, "word\tcount\tfile\tlines\na\t1\t-\t1\n", ""},
    {"no_words_gives_the_header", "rank empty.txt", "", 0, "rank\tcount\tpercent\tcumulative\tword\n", ""},
    {"kwic_hit", "kwic anger -- t.txt", "", 0, "file\tline\tleft\tkeyword\tright\nt.txt\t1\t\tAnger\t", ""},
    {"kwic_from_standard_input", "kwic --text rage", TEXT, 0, "SEARCH  1 hit in 1 text\n", ""},
    {"kwic_without_a_hit", "kwic calm -- t.txt", "", 1, "file\tline\tleft\tkeyword\tright\n", ""},
    {"unreadable_file_among_good", "rank t.txt missing.txt", "", 2, "rank\tcount", "kxtext: missing.txt: not found"},
    {"folder", "index .", "", 2, "word\tcount", "kxtext: .: a folder"},
    {"binary_file_is_skipped", "rank bin.dat t.txt", "", 0, "rank\tcount", "kxtext: bin.dat: binary file skipped"},
    {"unknown_option", "rank --bogus t.txt", "", 2, "", "unknown option '--bogus'"},
    {"unknown_analysis", "count t.txt", "", 2, "", "unknown analysis 'count'"},
    {"kwic_needs_a_term", "kwic -- t.txt", "", 2, "", "kwic needs a term"},
    {"width_out_of_range", "format -w 19 t.txt", "", 2, "", "bad value for -w"},
    {"missing_stop_list", "rank --stop none.txt t.txt", "", 2, "", "kxtext: none.txt: not found"},
    {"format_of_a_missing_file", "format nothing.txt", "", 2, "", "kxtext: nothing.txt: not found"},
    {"format", "format -w 20 t.txt", "", 0, "Anger is a short\nmadness. Rage,\nanger.\n", ""},
    {"help", "--help", "", 0, "Usage: kxtext rank", ""},
};

class ExitStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, AsGrepHasThem) {
    TempDir dir;
    writeFile("t.txt", TEXT);
    writeFile("empty.txt", "  ...  \n");
    writeFile("bin.dat", std::string("\0\1\2", 3));
    const StatusCase& c = GetParam();
    const Ran ran = runKxtext(c.arguments, c.input);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_EQ(ran.out.substr(0, c.out.size()), c.out);
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    if (c.out.empty()) {
        EXPECT_EQ(ran.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitStatus, ::testing::ValuesIn(STATUS_CASES),
                         [](const auto& kept) { return std::string(kept.param.name); });

// The module writes a result through writeTsv and writeTextForm of its
// table; kxtext writes the frequency list as it is made, the other results
// from the same tables. Both must give the same bytes.
TEST(SameBytes, AsTheModulesFilesForTheSameInput) {
    TempDir dir;
    setenv("LC_ALL", "C.UTF-8", 1);
    writeFile("poem.txt", "Caf\x82 anger\r\nANGER and rage; caf\x82 \x9b\r\n\r\nthe end\r\n");  // code page 437, CR LF
    writeFile("song.txt", "na\xc3\xafve anger \xe2\x82\xac\nrage\n");
    AnalysisRun run;
    run.texts = {{"poem.txt", "poem.txt"}, {"song.txt", "song.txt"}};
    run.threads = 1;
    const auto tsv = [](const ResultTable& t) {
        std::string out;
        writeTsv(t, [&out](std::string_view p) { out.append(p); });
        return out;
    };
    const auto text = [](const ResultTable& t, TextForm form) {
        std::string out;
        writeTextForm(t, form, [&out](std::string_view p) { out.append(p); });
        return out;
    };
    const WordList rank = rankWords(run), index = indexWords(run);
    const KwicResult kwic = searchTexts(run, {"anger"});
    const TextForm form = rank.report.firstForm;
    EXPECT_FALSE(form.utf8);
    EXPECT_EQ(runKxtext("rank poem.txt song.txt").out, tsv(rank.table));
    EXPECT_EQ(runKxtext("rank -j 2 --text poem.txt song.txt").out, text(rank.table, form));
    EXPECT_EQ(runKxtext("index poem.txt song.txt").out, tsv(index.table));
    EXPECT_EQ(runKxtext("index --text poem.txt song.txt").out, text(index.table, form));
    EXPECT_EQ(runKxtext("kwic --sort 2 anger -- poem.txt song.txt").out, tsv(kwicTable(kwic, KwicOrder::KeywordRight)));
    EXPECT_EQ(runKxtext("kwic --text anger -- poem.txt song.txt").out, text(kwicTable(kwic, KwicOrder::Text), form));
    unsetenv("LC_ALL");
}

TEST(Codes, RetrievesTheSegmentsOfACodeFromTheCodeFiles) {
    TempDir dir;
    const std::string text = "one\r\ntwo anger\r\nthree\r\n";
    writeFile("poem.txt", text);
    CodeFile file{{text.size(), crc32(0, text)}, {}, {{2, 3, "ANGER"}, {1, 1, "CALM"}, {3, 9, "ANGST"}}};
    writeFile("poem.txt.cod", codeFileBytes(file));
    writeFile("plain.txt", "no codes\n");

    const Ran anger = runKxtext("codes anger -- poem.txt plain.txt");
    EXPECT_EQ(anger.status, 0) << anger.err;
    EXPECT_EQ(anger.out, "file\tfirst\tlast\tcode\ttext\tstate\tmemo\npoem.txt\t2\t3\tANGER\ttwo anger / three\tkept\t\n");
    const Ran pattern = runKxtext("codes 'ang*' -- poem.txt");
    EXPECT_NE(pattern.out.find("poem.txt\t3\t9\tANGST\tthree\tpast-end\t\n"), std::string::npos) << "a coding past the end";
    EXPECT_EQ(runKxtext("codes joy -- poem.txt").status, 1);
    EXPECT_EQ(runKxtext("codes anger -- missing.txt").status, 2);

    writeFile("poem.txt", text + "four\r\n");
    const Ran changed = runKxtext("codes -- poem.txt");
    EXPECT_EQ(changed.status, 0);
    EXPECT_NE(changed.err.find("poem.txt: the text changed since it was coded"), std::string::npos) << changed.err;

    // With the line hashes, the codings follow the text in memory; the code file is left as it was.
    file.lineHashes = LineHashes{crc32(0, "one"), crc32(0, "two anger"), crc32(0, "three")};
    writeFile("poem.txt.cod", codeFileBytes(file));
    writeFile("poem.txt", "zero\r\n" + text);
    const Ran moved = runKxtext("codes anger -- poem.txt");
    EXPECT_EQ(moved.out, "file\tfirst\tlast\tcode\ttext\tstate\tmemo\npoem.txt\t3\t4\tANGER\ttwo anger / three\tmoved\t\n");
    EXPECT_EQ(moved.err, "kxtext: poem.txt: 2 codings: 2 moved with their lines\n");
    EXPECT_EQ(readFile("poem.txt.cod"), codeFileBytes(file));
}

// A seeded text of ASCII letters, blanks and line ends only, mixed case and
// a Zipf-like spread of words: where the Unix tools' word rules and ours agree.
std::string lettersCorpus() {
    std::uint64_t state = 20260101;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    };
    std::vector<std::string> words;
    for (int i = 0; i < 400; ++i) {
        std::string w;
        const unsigned n = 1 + next() % 9;
        for (unsigned k = 0; k < n; ++k) w.push_back(static_cast<char>('a' + next() % 26));
        words.push_back(w);
    }
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        std::string w = words[(next() % 400) * (next() % 400) / 400];
        if (next() % 7 == 0) w[0] = static_cast<char>(w[0] - 32);
        if (next() % 13 == 0) w = std::string(w.size(), 'X');
        text += w;
        text += next() % 11 == 0 ? "\n" : next() % 5 == 0 ? "  " : " ";
    }
    return text;
}

std::map<std::string, long> countsOf(const std::string& lines, bool uniqForm) {
    std::map<std::string, long> counts;
    std::istringstream in(lines);
    std::string line;
    if (!uniqForm) std::getline(in, line);  // the TSV header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string a, b, c, d, word;
        long count = 0;
        if (uniqForm) {
            fields >> count;
            fields >> word;
            if (word.empty()) continue;  // tr's empty first word
        } else {
            std::getline(fields, a, '\t');
            std::getline(fields, b, '\t');
            std::getline(fields, c, '\t');
            std::getline(fields, d, '\t');
            std::getline(fields, word, '\t');
            count = std::stol(b);
        }
        counts[word] = count;
    }
    return counts;
}

TEST(AgainstThePipeline, RankCountsEveryWordAlike) {
    TempDir dir;
    writeFile("letters.txt", lettersCorpus());
    const Ran pipeline = runShell(
        "LC_ALL=C.UTF-8 tr -cs '[:alpha:]' '\\n' <letters.txt | tr '[:upper:]' '[:lower:]' | sort | uniq -c | sort -rn");
    ASSERT_EQ(pipeline.status, 0) << pipeline.err;
    const Ran ours = runKxtext("rank letters.txt");
    ASSERT_EQ(ours.status, 0) << ours.err;
    const auto expected = countsOf(pipeline.out, true);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(countsOf(ours.out, false), expected);
}

}  // namespace
}  // namespace kx::test
