// kxtext from the shell: its exit statuses, standard input, and the same
// bytes as the modules' files for the same input.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <map>
#include <sstream>

#include "analysis/code_file.h"
#include "analysis/collocates.h"
#include "analysis/dispersion.h"
#include "analysis/keyness.h"
#include "analysis/kwic_hits.h"
#include "analysis/result_table.h"
#include "analysis/word_lists.h"
#include "analysis/word_sequences.h"
#include "tests/kxtext/kxtext_run.h"

namespace kx::test {
namespace {

// `out` is compared as a prefix, so a row can leave out figures that do not matter to it, while
// `err` must match to the last byte. An empty `out` means that nothing at all may be written.
struct StatusCase {
    const char* name;
    std::string command, input;  // run by sh, kxtext the built one
    int status;
    std::string out;  // the start of standard output
    std::string err;  // all of standard error
};

// Names the case in a failure message, where GoogleTest would otherwise dump the struct's bytes.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

// Seven words on two lines, with "anger" twice in different case. Folded, it leads the ranking
// with a count of 2, which is the "1\t2\t" the rank rows expect.
const char* const TEXT = "Anger is a short madness.\nRage, anger.\n";
// Ends the messages about the command line itself, such as an unknown option or a bad value. A
// file that cannot be read or an output that fails is reported without it.
const std::string TRY = "Try 'kxtext --help' for more information.\n";

// Three texts whose shown forms differ by text (full folding makes "Straße"
// and "strasse" one word), counted in three partials, merged out of order.
std::string splitThreeWays(const std::string& analysis) {
    // The trailing blank lets options or file names be appended directly.
    const std::string count = "kxtext " + analysis + " --fold full ";
    // `--from` gives the place in the whole run of a partial's first text: p1 starts at 1, p2 at 2
    // and p3 at 3. The merges name them as p3 p1 p2 and p2 p3 p1, so the result has to follow
    // those numbers and not the order of the arguments. cmp is silent on equal input and the
    // commands are joined by &&, so "same" appears only if both the TSV and the text form match
    // the single run.
    return "printf 'The cat.\\nDASS Stra\\303\\237e\\n' > 1.txt; printf 'dog CAT strasse\\n' > 2.txt; "
           "printf 'Cat\\r\\nthe dog\\r\\n' > 3.txt; " +
           count + "--text 1.txt 2.txt 3.txt bin.dat > one.txt; " + count + "1.txt 2.txt 3.txt bin.dat > one.tsv; " + count +
           "--partial 1.txt > p1; " + count + "--partial --from 2 2.txt > p2; " + count +
           "--partial --from 3 3.txt bin.dat > p3; kxtext merge p3 p1 p2 | cmp - one.tsv && kxtext merge --text p2 p3 p1 | "
           "cmp - one.txt && echo same";
}

// Said once by each run that is given bin.dat. In splitThreeWays these are the two whole runs and
// the third partial, hence three times in the expected errors; the merges add none.
const std::string SKIPPED = "kxtext: bin.dat: binary file skipped\n";

// Status 0 is success, 1 a search that found nothing, and 2 a failure, even when other files were
// counted. A list of no words is still a success: rank of empty.txt gives its header and 0. In the
// rows with a reader gone, the pipeline's own status is that of head, so kxtext's is echoed to
// standard error: 141 is 128 + 13, the shell's number for SIGPIPE, though the trap starts kxtext
// with that signal ignored. `name` becomes the test's name and must be unique, of letters, digits
// and underscores.
const StatusCase STATUS_CASES[] = {
    {"rank_of_a_file", "kxtext rank t.txt", "", 0, "rank\tcount\tpercent\tcumulative\tword\ttexts\n1\t2\t", ""},
    {"rank_of_standard_input", "kxtext rank", TEXT, 0, "rank\tcount\tpercent\tcumulative\tword\ttexts\n1\t2\t", ""},
    {"dash_is_standard_input", "kxtext index -", TEXT, 0, "word\tcount\tfile\tlines\tfile_count\na\t1\t-\t1\t1\n", ""},
    {"no_words_gives_the_header", "kxtext rank empty.txt", "", 0, "rank\tcount\tpercent\tcumulative\tword\ttexts\n", ""},
    {"kwic_hit", "kxtext kwic anger -- t.txt", "", 0, "file\tline\tleft\tkeyword\tright\nt.txt\t1\t\tAnger\t", ""},
    {"kwic_from_standard_input", "kxtext kwic --text rage", TEXT, 0, "SEARCH  1 hit in 1 text\n", ""},
    {"kwic_without_a_hit", "kxtext kwic calm -- t.txt", "", 1, "file\tline\tleft\tkeyword\tright\n", ""},
    {"csv", "kxtext kwic --csv rage -- t.txt", "", 0,
     "file,line,left,keyword,right\r\nt.txt,2,Anger is a short madness.,Rage,\", anger.\"\r\n", ""},
    {"unreadable_file_among_good", "kxtext rank t.txt missing.txt", "", 2, "rank\tcount", "kxtext: missing.txt: not found\n"},
    {"folder", "kxtext index .", "", 2, "word\tcount", "kxtext: .: is a folder\n"},
    {"binary_file_is_skipped", "kxtext rank bin.dat t.txt", "", 0, "rank\tcount", "kxtext: bin.dat: binary file skipped\n"},
    {"unknown_option", "kxtext rank --bogus t.txt", "", 2, "", "kxtext: unknown option '--bogus'\n" + TRY},
    {"unknown_analysis", "kxtext count t.txt", "", 2, "", "kxtext: unknown analysis 'count'\n" + TRY},
    {"kwic_needs_a_term", "kxtext kwic -- t.txt", "", 2, "", "kxtext: kwic needs a term\n" + TRY},
    {"not_a_regular_expression", "kxtext collocates '/(/' -- t.txt", "", 2, "",
     "kxtext: /(/: not a regular expression (mismatched paren)\n" + TRY},
    {"keyness_needs_a_reference", "kxtext keyness t.txt", "", 2, "", "kxtext: keyness needs --reference FILE\n" + TRY},
    {"dispersion_without_a_hit", "kxtext dispersion calm -- t.txt", "", 1, "file\tpositions\thits\tper_10000\tdp\tdpnorm\td\n", ""},
    {"ngrams_of_standard_input", "kxtext ngrams --min-count 1 -n 3", TEXT, 0,
     "rank\tcount\tpercent\tcumulative\tngram\ttexts\n1\t1\t", ""},
    {"window_out_of_range", "kxtext collocates --window 5,101 anger -- t.txt", "", 2, "",
     "kxtext: bad value for --window: '101'\n" + TRY},
    {"two_forms", "kxtext rank --csv --text t.txt", "", 2, "", "kxtext: --text and --csv ask for two forms\n" + TRY},
    {"width_out_of_range", "kxtext format -w 19 t.txt", "", 2, "", "kxtext: bad value for -w: '19'\n" + TRY},
    {"missing_stop_list", "kxtext rank --stop none.txt t.txt", "", 2, "", "kxtext: none.txt: not found\n"},
    {"format_of_a_missing_file", "kxtext format nothing.txt", "", 2, "", "kxtext: nothing.txt: not found\n"},
    {"codes_of_standard_input", "kxtext codes -- t.txt -", TEXT, 2, "",
     "kxtext: codes reads the code files of texts: standard input has none\n" + TRY},
    {"format", "kxtext format -w 20 t.txt", "", 0, "Anger is a short\nmadness. Rage,\nanger.\n", ""},
    {"help", "kxtext --help", "", 0, "Usage: kxtext rank", ""},
    // Simple folding keeps ß apart from ss; full folding makes them one word.
    {"simple_folding", "kxtext rank", "da\xc3\x9f dass DASS\n", 0,
     "rank\tcount\tpercent\tcumulative\tword\ttexts\n1\t2\t66.67\t66.67\tdass\t1\n2\t1\t33.33\t100.00\tda\xc3\x9f\t1\n", ""},
    {"full_folding", "kxtext rank --fold full", "da\xc3\x9f dass DASS\n", 0,
     "rank\tcount\tpercent\tcumulative\tword\ttexts\n1\t3\t100.00\t100.00\tda\xc3\x9f\t1\n", ""},
    {"folding_unknown", "kxtext rank --fold half t.txt", "", 2, "", "kxtext: bad value for --fold: 'half' (simple or full)\n" + TRY},
    // Partial counts merged are the bytes of one run; partials of other word options are refused.
    {"rank_in_partials_merged", splitThreeWays("rank"), "", 0, "same\n", SKIPPED + SKIPPED + SKIPPED},
    {"index_in_partials_merged", splitThreeWays("index"), "", 0, "same\n", SKIPPED + SKIPPED + SKIPPED},
    {"ngrams_in_partials_merged", splitThreeWays("ngrams --min-count 1"), "", 0, "same\n", SKIPPED + SKIPPED + SKIPPED},
    {"partials_of_other_options", "kxtext rank --partial t.txt > p1; kxtext rank --partial --case --from 2 t.txt > p2; kxtext merge p1 p2",
     "", 2, "", "kxtext: p2: counted with other options than p1\n"},
    {"partials_with_a_text_missing", "kxtext rank --partial t.txt > p1; kxtext rank --partial --from 3 t.txt > p3; kxtext merge p1 p3",
     "", 2, "", "kxtext: p3: text 2 of the run is in no partial\n"},
    // A failed output, said alike by every analysis; a reader gone ends quietly.
    {"rank_onto_a_full_disk", "kxtext rank t.txt >/dev/full", "", 2, "", "kxtext: standard output: the disk is full\n"},
    {"index_onto_a_full_disk", "kxtext index t.txt >/dev/full", "", 2, "", "kxtext: standard output: the disk is full\n"},
    {"kwic_onto_a_full_disk", "kxtext kwic anger -- t.txt >/dev/full", "", 2, "",
     "kxtext: standard output: the disk is full\n"},
    {"rank_past_the_file_size_limit", "(ulimit -f 1; kxtext rank big.txt > out.tsv)", "", 2, "",
     "kxtext: standard output: the file-size limit\n"},
    {"rank_onto_a_closed_output", "kxtext rank t.txt >&-", "", 2, "", "kxtext: standard output: Bad file descriptor\n"},
    {"format_onto_a_closed_output", "kxtext format t.txt >&-", "", 2, "", "kxtext: standard output: Bad file descriptor\n"},
    {"rank_to_a_reader_gone", "(trap '' PIPE; kxtext rank big.txt; echo \"status $?\" >&2) | head -c 4", "", 0, "rank",
     "status 141\n"},
    {"index_to_a_reader_gone", "(trap '' PIPE; kxtext index big.txt; echo \"status $?\" >&2) | head -c 4", "", 0, "word",
     "status 141\n"},
    // Names and terms from elsewhere never reach the terminal's control sequences.
    {"escapes_in_a_file_name", "kxtext kwic the -- \"$(printf 'no\\033]0;PWNED\\007.txt')\"", "", 2,
     "file\tline", "kxtext: no?]0;PWNED?.txt: not found\n"},
    {"escapes_in_an_option", "kxtext rank \"$(printf -- '--\\033[2J')\"", "", 2, "", "kxtext: unknown option '--?[2J'\n" + TRY},
    {"escapes_in_an_analysis", "kxtext \"$(printf 'x\\033[2J\\302\\233')\"", "", 2, "",
     "kxtext: unknown analysis 'x?[2J?'\n" + TRY},
    {"escapes_in_a_stop_list", "kxtext rank --stop \"$(printf 's\\033c')\" t.txt", "", 2, "", "kxtext: s?c: not found\n"},
};

// Enough distinct words that the list outgrows a pipe's buffer.
std::string bigText() {
    // All three-letter words from aaa to zzz, each once: 26 * 26 * 26 = 17576 lines of 4 bytes,
    // 70304 in all. Every word gets a row of its own with more fields, so the list is longer still
    // than the text.
    std::string text;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            for (char c = 'a'; c <= 'z'; ++c) text += std::string{a, b, c, '\n'};
    return text;
}

// The instances run as the suite "Cases/ExitStatus", so the plain TEST(ExitStatus, ...) further
// down is a separate suite and takes no parameter.
class ExitStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, AsGrepHasThem) {
    TempDir dir;
    const StatusCase& c = GetParam();
    writeFile("t.txt", TEXT);
    // Not an empty file, but one without a word in it.
    writeFile("empty.txt", "  ...  \n");
    // The length is given because the first byte is NUL: built from the literal alone, the string
    // would be empty and the file would not be binary.
    writeFile("bin.dat", std::string("\0\1\2", 3));
    if (c.command.find("big.txt") != std::string::npos) writeFile("big.txt", bigText());
    // The status is that of the shell, so for a list of commands it is the last one's and for a
    // pipeline that of its last member.
    const Ran ran = runShell(c.command, c.input);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    // Output shorter than expected fails as well, since substr then gives all there is.
    EXPECT_EQ(ran.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(ran.err, c.err);
    // An empty prefix matches any output, so the rows that expect none need this check of the
    // whole.
    if (c.out.empty()) {
        EXPECT_EQ(ran.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitStatus, ::testing::ValuesIn(STATUS_CASES),
                         [](const auto& kept) { return std::string(kept.param.name); });

// A failure of the engine is said in words, not as a bare error number.
TEST(ExitStatus, ALocaleWithoutACollationIsSaidInWords) {
    TempDir dir;
    writeFile("t.txt", TEXT);
    const char* old = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the pointer that getenv gave.
    const std::string saved = old != nullptr ? old : "";
    // LC_ALL overrides LC_COLLATE and LANG, so this name decides whatever else is set. kxtext gets
    // it through the environment that the shell inherits.
    setenv("LC_ALL", std::string(5000, 'x').c_str(), 1);
    const Ran ran = runKxtext("rank t.txt");
    // Put back before the checks, for the tests that follow in this process. A variable that was
    // not set is removed again, since an empty one is not the same as none.
    if (old != nullptr)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, "kxtext: no collation for the locale that LC_ALL, LC_COLLATE or LANG names\n");
}

// Gathers the pieces writeTable hands out into one string, to compare with kxtext's output. The
// TSV and CSV calls leave `text` at its default; the calls for the text form pass the form
// expected on standard output.
std::string written(const ResultTable& table, TableForm form, TextForm text = {LineEnds::Lf, true}) {
    std::string out;
    writeTable(table, form, text, [&out](std::string_view p) { out.append(p); });
    return out;
}

// The module writes a result through writeTable of its table; kxtext writes
// the word lists as they are made, the other results from the same tables.
// TSV and CSV must be the same bytes; the text form on standard output is
// the same rows with LF, in UTF-8 in a UTF-8 locale. Both sides judge the
// texts under that locale: the first text is ASCII for longer than the head
// that decides its encoding, so only a UTF-8 locale reads it as UTF-8.
TEST(SameBytes, AsTheModulesFilesForTheSameInput) {
    TempDir dir;
    // The scoped locale is for the analyses called directly in this process, the variable for the
    // kxtext processes, which see only the environment. With one of them missing, the two sides
    // could judge the texts differently.
    ScopedLocale utf8("C.UTF-8");
    setenv("LC_ALL", "C.UTF-8", 1);
    // 18 bytes a line, so the loop stops after 3889 lines at 70002 bytes. The only letter outside
    // ASCII comes after that, beyond the first 64 KiB.
    std::string plain;
    while (plain.size() < 70000) plain += "plain words anger\n";
    writeFile("plain.txt", plain + "caf\xc3\xa9 anger\n");
    writeFile("poem.txt", "Caf\x82 anger\r\nANGER and rage; caf\x82 \x9b\r\n\r\nthe end\r\n");  // code page 437, CR LF
    writeFile("song.txt", "na\xc3\xafve anger \xe2\x82\xac\nrage\n");
    // The two rounds differ in their first text, whose form `firstForm` reports: UTF-8 with LF in
    // one, code page 437 with CR LF in the other. `song.txt` is second in both, so the second
    // round mixes encodings.
    for (const std::vector<std::string>& files : {std::vector<std::string>{"plain.txt", "song.txt"},
                                                   std::vector<std::string>{"poem.txt", "song.txt"}}) {
        AnalysisRun run;
        std::string names;
        for (const std::string& f : files) {
            run.texts.push_back({f, f});
            names += " " + f;
        }
        // One thread here against `-j 2` in one of the runs below: the bytes may not depend on how
        // the work is divided.
        run.threads = 1;
        const WordList rank = rankWords(run), index = indexWords(run);
        const KwicResult kwic = searchTexts(run, {"anger"});
        // In a UTF-8 locale this is LF and UTF-8 in both rounds, also when the first text is the
        // CR LF one in code page 437.
        const TextForm shown = standardOutputForm(rank.report.firstForm);
        EXPECT_EQ(shown.lineEnds, LineEnds::Lf);
        EXPECT_TRUE(shown.utf8);
        EXPECT_EQ(runKxtext("rank" + names).out, written(rank.table, TableForm::Tsv)) << names;
        EXPECT_EQ(runKxtext("rank --csv" + names).out, written(rank.table, TableForm::Csv)) << names;
        EXPECT_EQ(runKxtext("rank -j 2 --text" + names).out, written(rank.table, TableForm::Text, shown)) << names;
        EXPECT_EQ(runKxtext("index" + names).out, written(index.table, TableForm::Tsv)) << names;
        EXPECT_EQ(runKxtext("index --csv" + names).out, written(index.table, TableForm::Csv)) << names;
        EXPECT_EQ(runKxtext("index --text" + names).out, written(index.table, TableForm::Text, shown)) << names;
        EXPECT_EQ(runKxtext("kwic anger --" + names).out, written(kwicTable(kwic, KwicOrder::Text), TableForm::Tsv)) << names;
        // `--sort` takes the number of an order: 2 is KeywordRight for kwic and LogRatio for
        // keyness. Without it the expected tables use KwicOrder::Text and KeynessOrder::G2.
        EXPECT_EQ(runKxtext("kwic --sort 2 anger --" + names).out,
                  written(kwicTable(kwic, KwicOrder::KeywordRight), TableForm::Tsv)) << names;
        EXPECT_EQ(runKxtext("kwic --text anger --" + names).out,
                  written(kwicTable(kwic, KwicOrder::Text), TableForm::Text, shown)) << names;
        // The word sequences are written as they are made, the others from their tables.
        const WordList sequences = sequenceList(run, {2, 1});
        // No `-n` is given, so these runs also fix the default length of a sequence at the 2
        // passed to sequenceList; its 1 is the `--min-count`.
        EXPECT_EQ(runKxtext("ngrams --min-count 1" + names).out, written(sequences.table, TableForm::Tsv)) << names;
        EXPECT_EQ(runKxtext("ngrams --min-count 1 --csv" + names).out, written(sequences.table, TableForm::Csv)) << names;
        EXPECT_EQ(runKxtext("ngrams --min-count 1 --text" + names).out, written(sequences.table, TableForm::Text, shown))
            << names;
        // A copy of the run cut down to its last text. The first text alone is the one examined,
        // so the two sides of the comparison share no file.
        AnalysisRun reference = run;
        reference.texts = {run.texts.back()};
        // The reference goes to an option and the text examined follows the "--", which is why
        // `names` cannot be used here.
        EXPECT_EQ(runKxtext("keyness --sort 2 --reference " + files.back() + " -- " + files.front()).out,
                  written(keynessTable(keyness(AnalysisRun{{run.texts.front()}, {}, 1}, reference), KeynessOrder::LogRatio),
                          TableForm::Tsv));
        EXPECT_EQ(runKxtext("keyness --text --reference " + files.back() + " -- " + files.front()).out,
                  written(keynessTable(keyness(AnalysisRun{{run.texts.front()}, {}, 1}, reference), KeynessOrder::G2),
                          TableForm::Text, shown));
        // Only the minimum count is given, so the window of 5 words on either side must be
        // kxtext's default.
        EXPECT_EQ(runKxtext("collocates --csv --min-count 1 anger --" + names).out,
                  written(collocatesTable(collocatesOf(run, {"anger"}, {5, 5, 1}), CollocateOrder::G2), TableForm::Csv));
        EXPECT_EQ(runKxtext("dispersion --text anger --" + names).out,
                  written(dispersionTable(dispersionOf(run, {"anger"}), DispersionOrder::Text), TableForm::Text, shown));
    }
    // The tabs on both sides make this the whole word field: had the text been read in another
    // encoding, the two bytes of the last letter would not come out as they went in.
    const Ran plainFirst = runKxtext("rank plain.txt");
    EXPECT_NE(plainFirst.out.find("\tcaf\xc3\xa9\t"), std::string::npos) << "judged as UTF-8";
    // Byte 82 of code page 437 has to arrive as the two UTF-8 bytes C3 A9.
    const Ran poem = runKxtext("rank --text poem.txt");
    EXPECT_NE(poem.out.find("  caf\xc3\xa9\n"), std::string::npos) << "UTF-8 and LF on standard output";
    unsetenv("LC_ALL");
    // Outside a UTF-8 locale, the text form keeps the first text's encoding, with LF.
    const Ran outside = runShell("LC_ALL=C kxtext rank --text poem.txt");
    // Here the same word keeps its single byte 82, and only the line ends change from those of the
    // file.
    EXPECT_NE(outside.out.find("  caf\x82\n"), std::string::npos) << outside.out;
    EXPECT_EQ(outside.out.find('\r'), std::string::npos);
}

// What kxtext shows when its standard output is a terminal (raw, so that
// the terminal adds no CR): control characters from the texts as '?'.
TEST(OnATerminal, ControlCharactersFromTheTextsShowAsQuestionMarks) {
    TempDir dir;
    // The child of pty.fork has the new terminal as its standard input, output and error, so an
    // error message would show up in the compared output too. The parent reads until the terminal
    // closes, which Linux reports as an OSError (EIO) rather than as an empty read; both end the
    // loop. The output is written as raw bytes, without decoding.
    writeFile("on_terminal.py",
              "import os, pty, sys, tty\n"
              "pid, fd = pty.fork()\n"
              "if pid == 0:\n"
              "    tty.setraw(1)\n"
              "    os.execv(sys.argv[1], sys.argv[1:])\n"
              "out = b''\n"
              "while True:\n"
              "    try:\n"
              "        chunk = os.read(fd, 65536)\n"
              "    except OSError:\n"
              "        break\n"
              "    if not chunk:\n"
              "        break\n"
              "    out += chunk\n"
              "os.waitpid(pid, 0)\n"
              "sys.stdout.buffer.write(out)\n");
    // Contexts hold no C0 control (KWIC joins them as blanks); a file's name can.
    const std::string name = "e\x1b]0;PWNED\x07.txt";
    // The literal is split because a hex escape takes every hex digit that follows, and "\x9b2"
    // would be read as one number. C2 9B is one control character, U+009B, so its two bytes show
    // as a single '?', and the 7F after "2J" as another.
    writeFile(name, "the end \xc2\x9b" "2J\x7f\n");
    // The shell fills in the name from the pattern, so its control characters need no quoting
    // here. The tabs and line ends of the form itself must stay as they are.
    const Ran tsv = runShell("/usr/bin/python3 on_terminal.py \"$KXTEXT\" kwic the -- e*.txt");
    EXPECT_EQ(tsv.out, "file\tline\tleft\tkeyword\tright\ne?]0;PWNED?.txt\t1\t\tthe\tend ?2J?\n");
    const Ran csv = runShell("/usr/bin/python3 on_terminal.py \"$KXTEXT\" kwic --csv the -- e*.txt");
    // The CR LF that ends a CSV row belongs to the form and is kept, while controls inside the
    // fields are replaced.
    EXPECT_EQ(csv.out, "file,line,left,keyword,right\r\ne?]0;PWNED?.txt,1,,the,end ?2J?\r\n");
    const Ran text = runShell("/usr/bin/python3 on_terminal.py \"$KXTEXT\" index --text e*.txt");
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos) << text.out;
    // Here the control character comes from the search term, which the message repeats, and not
    // from a text or a file name.
    const Ran term = runShell("/usr/bin/python3 on_terminal.py \"$KXTEXT\" kwic --text \"$(printf 'x\\033[2J')\" -- e*.txt");
    EXPECT_EQ(term.out, "No match for x?[2J in 1 text\n");
    // Redirected, every byte is written as the forms say.
    EXPECT_EQ(runKxtext("kwic the -- e*.txt").out,
              "file\tline\tleft\tkeyword\tright\n" + name + "\t1\t\tthe\tend \xc2\x9b" "2J\x7f\n");
}

TEST(Codes, RetrievesTheSegmentsOfACodeFromTheCodeFiles) {
    TempDir dir;
    const std::string text = "one\r\ntwo anger\r\nthree\r\n";
    writeFile("poem.txt", text);
    // The length and CRC-32 tie the codings to exactly this text. The text has three lines, so the
    // coding of ANGST from 3 to 9 reaches past its end. There are no line hashes yet.
    CodeFile file{{text.size(), crc32(0, text)}, {}, {{2, 3, "ANGER"}, {1, 1, "CALM"}, {3, 9, "ANGST"}}};
    writeFile("poem.txt.cod", codeFileBytes(file));
    writeFile("plain.txt", "no codes\n");

    // The code is found whatever its case, and plain.txt, which has no code file, adds neither a
    // row nor an error. The lines of a segment are joined by " / ".
    const Ran anger = runKxtext("codes anger -- poem.txt plain.txt");
    EXPECT_EQ(anger.status, 0) << anger.err;
    EXPECT_EQ(anger.out, "file\tfirst\tlast\tcode\ttext\tstate\tmemo\npoem.txt\t2\t3\tANGER\ttwo anger / three\tkept\t\n");
    const Ran pattern = runKxtext("codes 'ang*' -- poem.txt");
    EXPECT_NE(pattern.out.find("poem.txt\t3\t9\tANGST\tthree\tpast-end\t\n"), std::string::npos) << "a coding past the end";
    // As with the searches, a code that no text has gives 1 and a text that cannot be read gives
    // 2.
    EXPECT_EQ(runKxtext("codes joy -- poem.txt").status, 1);
    EXPECT_EQ(runKxtext("codes anger -- missing.txt").status, 2);

    // One more line changes both length and CRC-32. Without line hashes the codings cannot be
    // followed, so the change is only reported and the status stays 0.
    writeFile("poem.txt", text + "four\r\n");
    const Ran changed = runKxtext("codes -- poem.txt");
    EXPECT_EQ(changed.status, 0);
    EXPECT_NE(changed.err.find("poem.txt: the text changed since it was coded"), std::string::npos) << changed.err;

    // With the line hashes, the codings follow the text in memory; the code file is left as it was.
    file.lineHashes = LineHashes{crc32(0, "one"), crc32(0, "two anger"), crc32(0, "three")};
    // The hashes are of the lines without their CR LF. The new first line pushes the others down
    // by one, so ANGER goes from 2-3 to 3-4 and CALM from 1 to 2.
    writeFile("poem.txt.cod", codeFileBytes(file));
    writeFile("poem.txt", "zero\r\n" + text);
    const Ran moved = runKxtext("codes anger -- poem.txt");
    EXPECT_EQ(moved.out, "file\tfirst\tlast\tcode\ttext\tstate\tmemo\npoem.txt\t3\t4\tANGER\ttwo anger / three\tmoved\t\n");
    // The message counts the whole code file, not just the code asked for: ANGER and CALM moved,
    // while ANGST, which already ran past the end, is not among the two.
    EXPECT_EQ(moved.err, "kxtext: poem.txt: 2 codings: 2 moved with their lines\n");
    // Following the lines must not rewrite the stored codings, so the file still holds the old
    // line numbers.
    EXPECT_EQ(readFile("poem.txt.cod"), codeFileBytes(file));

    const Ran pairs = runKxtext("cooccur calm -- poem.txt");
    EXPECT_EQ(pairs.status, 1) << "CALM shares no line";
    const Ran all = runKxtext("cooccur -- poem.txt");
    // ANGER moved to 3-4 with its lines; ANGST, past the old end, covers 3-4 of the text now.
    EXPECT_EQ(all.out, "code_a\tcode_b\tpairs\tlines\ttexts\nANGER\tANGST\t1\t2\t1\n");

    // 100 GiB, far above the limit, yet it takes up next to no disk space. The ull suffix is
    // needed because the shifted value does not fit in an int.
    std::filesystem::resize_file("poem.txt.cod", 100ull << 30);  // sparse: never read
    const Ran huge = runKxtext("codes -- poem.txt");
    EXPECT_EQ(huge.status, 2);
    EXPECT_EQ(huge.err, "kxtext: poem.txt.cod is larger than 64 MB; it is left alone\n");
}

// A seeded text of ASCII letters, blanks and line ends only, mixed case and
// a Zipf-like spread of words: where the Unix tools' word rules and ours agree.
std::string lettersCorpus() {
    // The fixed start makes the same text on every run, so a difference can be reproduced. The
    // arithmetic wraps at 64 bits, which is defined for unsigned types, and the shift keeps the
    // upper 31 bits, as the low bits of such a generator repeat after short periods.
    std::uint64_t state = 20260101;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    };
    std::vector<std::string> words;
    // 400 words of 1 to 9 letters, so none is empty and `w[0]` below exists. The same word may be
    // made twice; its counts then simply add up on both sides.
    for (int i = 0; i < 400; ++i) {
        std::string w;
        const unsigned n = 1 + next() % 9;
        for (unsigned k = 0; k < n; ++k) w.push_back(static_cast<char>('a' + next() % 26));
        words.push_back(w);
    }
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        // The product of two numbers from 0 to 399, divided by 400, leans towards small indexes,
        // so early words come up more often. The largest is 399 * 399 / 400 = 398, which stays
        // inside the list.
        std::string w = words[(next() % 400) * (next() % 400) / 400];
        // One word in seven or so gets a capital: 32 is the distance in ASCII from 'a' (97) to 'A'
        // (65).
        if (next() % 7 == 0) w[0] = static_cast<char>(w[0] - 32);
        // Some words become a run of capital X of the same length, so that folding is also tried
        // on words wholly in capitals.
        if (next() % 13 == 0) w = std::string(w.size(), 'X');
        text += w;
        // Double blanks are mixed in, which must not count as a word between them.
        text += next() % 11 == 0 ? "\n" : next() % 5 == 0 ? "  " : " ";
    }
    return text;
}

// Reads either list into a map ordered by word, so words of equal count may stand in a different
// order in the two lists and still compare equal.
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
            // uniq -c pads the count with blanks, which >> skips. On a line with a count alone,
            // `word` stays empty.
            fields >> word;
            if (word.empty()) continue;  // tr's empty first word
        } else {
            // The word is the fifth field and the count the second: "1\t2\t66.67\t66.67\tdass\t1"
            // gives dass 2. A new column before the word would have to be read here too.
            std::getline(fields, a, '\t');
            std::getline(fields, b, '\t');
            std::getline(fields, c, '\t');
            std::getline(fields, d, '\t');
            std::getline(fields, word, '\t');
            // stol throws if the field is no number, so a changed layout fails the test instead of
            // giving zeros.
            count = std::stol(b);
        }
        counts[word] = count;
    }
    return counts;
}

TEST(AgainstThePipeline, RankCountsEveryWordAlike) {
    TempDir dir;
    writeFile("letters.txt", lettersCorpus());
    // The first tr turns each run of other characters into one line end, which leaves a word a
    // line. The second lowers the case, and sorting brings equal words together, as uniq counts
    // only neighbours.
    const Ran pipeline = runShell(
        "LC_ALL=C.UTF-8 tr -cs '[:alpha:]' '\\n' <letters.txt | tr '[:upper:]' '[:lower:]' | sort | uniq -c | sort -rn");
    // This is the status of the last sort only; a failure earlier in the pipeline would show as
    // missing words.
    ASSERT_EQ(pipeline.status, 0) << pipeline.err;
    const Ran ours = runKxtext("rank letters.txt");
    ASSERT_EQ(ours.status, 0) << ours.err;
    const auto expected = countsOf(pipeline.out, true);
    // Guards against two empty maps comparing equal.
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(countsOf(ours.out, false), expected);
}

}  // namespace
}  // namespace kx::test
