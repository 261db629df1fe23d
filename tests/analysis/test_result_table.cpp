// The written forms of a result: TSV for R, pandas and the Unix tools, CSV
// for spreadsheets, and the text form in the first text's encoding and line ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <utility>

#include "analysis/result_format.h"
#include "analysis/result_table.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

ResultTable sample(std::string word, std::string number = "1") {
    ResultTable table;
    table.heading = "RANK  1 text";
    table.columns = {{"rank", CellKind::Number}, {"word", CellKind::Text}};
    table.rows = {{"1  " + word}};
    table.records = {{std::move(number), std::move(word)}};
    return table;
}

struct FieldCase {
    const char* name;
    std::string field;
    std::string tsv, csv;  // the record as written
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

const FieldCase FIELD_CASES[] = {
    {"plain", "caf\u00e9", "1\tcaf\u00e9\n", "1,caf\u00e9\r\n"},
    {"tab_cr_lf_as_blanks", "a\tb\r\nc", "1\ta b  c\n", "1,a b  c\r\n"},
    {"leading_quote", "\"Nevermore", "1\t\"\"\"Nevermore\"\n", "1,\"\"\"Nevermore\"\r\n"},
    {"inner_quotes", "the \"Raven\"", "1\t\"the \"\"Raven\"\"\"\n", "1,\"the \"\"Raven\"\"\"\r\n"},
    {"comma", "yes, no", "1\tyes, no\n", "1,\"yes, no\"\r\n"},
    {"formula", "=1+1", "1\t=1+1\n", "1,'=1+1\r\n"},
    {"plus", "+x", "1\t+x\n", "1,'+x\r\n"},
    {"minus", "-x", "1\t-x\n", "1,'-x\r\n"},
    {"at", "@sum", "1\t@sum\n", "1,'@sum\r\n"},
    {"leading_tab", "\t=1", "1\t =1\n", "1,' =1\r\n"},
    {"leading_cr", "\r=1", "1\t =1\n", "1,' =1\r\n"},
    {"inner_equals_is_no_formula", "a=b", "1\ta=b\n", "1,a=b\r\n"},
    {"guarded_and_quoted", "=HYPERLINK(\"http://x\",\"y\")", "1\t\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\n",
     "1,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\r\n"},
    {"empty", "", "1\t\n", "1,\r\n"},
    {"nul_as_blank", std::string("me\0mo", 5), "1\tme mo\n", "1,me mo\r\n"},
    {"no_utf8_as_replacement", "caf\xe9 \xc3", "1\tcaf\ufffd \ufffd\n", "1,caf\ufffd \ufffd\r\n"},
    {"long_tab", "sixteen letters!\tend", "1\tsixteen letters! end\n", "1,sixteen letters! end\r\n"},
    {"long_quoted", "plain text then a \"quote\" and caf\xe9", "1\t\"plain text then a \"\"quote\"\" and caf\ufffd\"\n",
     "1,\"plain text then a \"\"quote\"\" and caf\ufffd\"\r\n"},
};

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, AreWrittenSoThatEveryReaderReadsThemAsWritten) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(writtenAs(sample(c.field), TableForm::Tsv), "rank\tword\n" + c.tsv);
    EXPECT_EQ(writtenAs(sample(c.field), TableForm::Csv), "rank,word\r\n" + c.csv);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fields, ::testing::ValuesIn(FIELD_CASES),
                         [](const auto& kept) { return std::string(kept.param.name); });

TEST(CharacterCount, CountsCharactersNotBytes) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"eight ch", 8},
        {"nine char", 9},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9", 5},                    // across a block's end
        {"\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e", 6},              // three bytes each
        {"a\U0001F600\U0001F600b\U0001F600", 5},                // four bytes each
        {"\x80\x80\x80\x80\x80\x80\x80\x80\x80x", 1},           // stray continuation bytes
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(characterCount(text), n) << text;
}

TEST(Csv, NeverChangesANumber) {
    EXPECT_EQ(writtenAs(sample("x", "-12.5000"), TableForm::Csv), "rank,word\r\n-12.5000,x\r\n");
    EXPECT_EQ(writtenAs(sample("x", "1,4,12"), TableForm::Csv), "rank,word\r\n\"1,4,12\",x\r\n");
}

TEST(TextForm, TakesTheFirstTextsEncodingWhereItCan) {
    const TextForm cp437{LineEnds::CrLf, false};
    EXPECT_EQ(textFormOf(sample("café"), cp437), "RANK  1 text\r\n1  caf\x82\r\n");
    // No code for "€": the whole file is UTF-8, never a mix.
    EXPECT_EQ(textFormOf(sample("café €"), cp437), "RANK  1 text\r\n1  café €\r\n");
    EXPECT_EQ(textFormOf(sample("café"), {LineEnds::Lf, true}), "RANK  1 text\n1  café\n");
    // The rows as shown: no quoting, no guard.
    EXPECT_EQ(textFormOf(sample("=\"x\"")), "RANK  1 text\n1  =\"x\"\n");
}

// Written as it is made: code page 437 until the first row it cannot hold,
// then all of it in UTF-8, what came before that row (held past 64 KiB) too.
TEST(TextForm, TurnsUtf8AtTheFirstRowCodePage437CannotHold) {
    for (const bool late : {false, true}) {
        std::string out, rows;
        TableWriter writer(TableForm::Text, {LineEnds::Lf, false}, {}, [&out](std::string_view part) { out.append(part); });
        writer.start("café");
        rows = "café\n";
        for (int i = 0; i < 20000; ++i) {
            const std::string row = i == (late ? 19000 : 3) ? "5 €" : std::to_string(i) + " naïve";
            writer.row(row);
            rows += row + "\n";
        }
        writer.finish();
        EXPECT_EQ(out, rows) << late;
    }
}

TEST(TableForms, FollowTheNamesEnding) {
    EXPECT_EQ(tableFormOfName("poem.tsv"), TableForm::Tsv);
    EXPECT_EQ(tableFormOfName("POEM.TSV"), TableForm::Tsv);
    EXPECT_EQ(tableFormOfName("poem.Csv"), TableForm::Csv);
    EXPECT_EQ(tableFormOfName("poem.rnk"), TableForm::Text);
    EXPECT_EQ(tableFormOfName("tsv"), TableForm::Text);
}

// The fields a naive reader loses: a quote that opens a field, words that
// read as missing values, a tab.
ResultTable awkwardTable() {
    ResultTable table;
    table.columns = {{"word", CellKind::Text}, {"g2", CellKind::Number}};
    for (const char* word : {"\"leading", "in\"ner", "null", "NA", "nan", "a\tb", "", "=1+1", "caf\xe9"})
        table.records.push_back({word, "-3.2500"});
    return table;
}

// The fields as a reader should give them back, one a line, the header first.
std::string expectedFields(bool csv) {
    std::string out = "word\ng2\n";
    for (const char* word : {"\"leading", "in\"ner", "null", "NA", "nan", "a b", "", csv ? "'=1+1" : "=1+1", "caf\ufffd"})
        out += std::string(word) + "\n-3.2500\n";
    return out;
}

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// Each field of `file`, one a line, as pandas and as Python's csv module read it.
const char* const PYTHON_READER = R"(
import csv, sys
import pandas as pd
name, form = sys.argv[1], sys.argv[2]
sep = '\t' if form == 'tsv' else ','
frame = pd.read_csv(name, sep=sep, keep_default_na=False, dtype=str)
print('\n'.join(list(frame.columns) + [f for row in frame.itertuples(index=False) for f in row]))
print('--')
with open(name, newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, dialect='excel-tab' if form == 'tsv' else 'excel'))
print('\n'.join(f for row in rows for f in row))
)";

TEST(ReadBack, PandasAndPythonsCsvReadEveryFieldAsWritten) {
    TempDir dir;
    writeFile("read.py", PYTHON_READER);
    for (const TableForm form : {TableForm::Tsv, TableForm::Csv}) {
        const bool csv = form == TableForm::Csv;
        const std::string name = csv ? "table.csv" : "table.tsv";
        writeFile(name, writtenAs(awkwardTable(), form));
        const std::string fields = expectedFields(csv);
        EXPECT_EQ(run("/usr/bin/python3 read.py " + name + (csv ? " csv" : " tsv") + " 2>&1"), fields + "--\n" + fields);
    }
}

// R is optional: the test runs where it is installed.
TEST(ReadBack, RReadsEveryFieldAsWritten) {
    if (run("command -v Rscript").empty()) GTEST_SKIP() << "no Rscript";
    TempDir dir;
    writeFile("table.tsv", writtenAs(awkwardTable(), TableForm::Tsv));
    writeFile("read.R",
              "t <- read.delim('table.tsv', quote='\"', na.strings=character(0), colClasses='character', encoding='UTF-8')\n"
              "writeLines(c(names(t), as.vector(t(as.matrix(t)))))\n");
    EXPECT_EQ(run("Rscript read.R 2>&1"), expectedFields(false));
}

}  // namespace
}  // namespace kx::test
