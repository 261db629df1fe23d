// Loading an existing file, the long-file rule, and what a save writes back.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

// Drives the editor with scripted keys from opening a file to Escape, then compares the screen
// rows, the outcome of the run and the bytes left on disk. Keys are queued first and take effect
// in run(). The table tests that load text give each case its own folder and end with
// resetScript(), so one case's keys and files don't reach the next. The cases sit on both sides of
// the limits: 2000 lines load and save normally, while 2001 make a long file that shows a banner
// and refuses edits.
const std::string BANNER = padded("LONG FILE: Edit Fuctions not working");
const std::string EDIT_FUNCTIONS = "EDIT FUNCTIONS: INSERT a line      DELETE a line       BACKSPACE:replace a line ";

// Every byte but CR and Ctrl+Z, spread over lines; a lone LF stays inside a line.
std::string binaryLines() {
    // The one lone LF among the low bytes is outnumbered by three CR LFs, so the file still counts
    // as CR LF. A CR in there would end its line, and a Ctrl+Z before the last byte would make the
    // file long.
    std::string low, high;
    // The counter is an int because a signed char could not reach 128 and the loop would not end.
    for (int b = 0; b < 128; ++b)
        if (b != 13 && b != 26) low += static_cast<char>(b);
    for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
    return "x" + low + "\r\n" + high + "\r\n\ttab\there \r\n";
}

// The same lines with LF alone as their line ends.
std::string withLf(std::string crLf) {
    // Erasing the CR puts its LF at the same index, where the next search starts: "a\r\nb" becomes
    // "a\nb" with the search going on at 1. Lone CRs and lone LFs stay.
    for (auto at = crLf.find("\r\n"); at != std::string::npos; at = crLf.find("\r\n", at)) crLf.erase(at, 1);
    return crLf;
}

// A Unix text file (more lone LFs than CR LFs in its first 64 KiB) keeps LF
// line ends; every other file has CR LF lines, as loaded by the file rules.
TEST_F(EditorTest, SavingWritesBackWhatWasLoaded) {
    struct Case {
        const char* what;
        std::string file;
        std::string saved;
    };
    const std::string longLine(300, 'L');
    // Lone LFs are weighed against CR LFs: "a\nb\r\nc\r\n" has one against two and stays a CR LF
    // file, while "a\rb\nc\n" has two against none, so its CR is plain text. In either kind the
    // last line gains a line end if it had none, and a line of exactly one blank is saved empty.
    const std::vector<Case> cases = {
        {"CR LF lines", "one\r\n two, \"3\"\r\n", "one\r\n two, \"3\"\r\n"},
        {"last line without CR LF", "one\r\ntwo", "one\r\ntwo\r\n"},
        {"one blank becomes empty", "a\r\n \r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"two blanks stay", "a\r\n  \r\n", "a\r\n  \r\n"},
        {"empty lines stay", "a\r\n\r\n\r\nb\r\n", "a\r\n\r\n\r\nb\r\n"},
        {"a 300-character line is kept whole", longLine + "\r\nend\r\n", longLine + "\r\nend\r\n"},
        {"every byte value", binaryLines(), binaryLines()},
        {"a lone LF belongs to its line", "a\nb\r\nc\r\n", "a\nb\r\nc\r\n"},
        {"an empty file", "", ""},
        {"one final Ctrl+Z is dropped", "a\r\nb\r\n\x1a", "a\r\nb\r\n"},
        {"exactly 2000 lines", numberedLines(2000), numberedLines(2000)},
        {"CR only ends lines with CR LF", "a\rb\r", "a\r\nb\r\n"},
        {"LF lines", "one\n two, \"3\"\n", "one\n two, \"3\"\n"},
        {"last LF line without LF", "one\ntwo", "one\ntwo\n"},
        {"a CR inside an LF line", "a\rb\nc\n", "a\rb\nc\n"},
        {"LF then CR starts the next LF line", "a\n\rb\n", "a\n\rb\n"},
        {"empty LF lines stay, one blank becomes empty", "a\n\n \nb\n", "a\n\n\nb\n"},
        {"one final Ctrl+Z after LF lines is dropped", "a\nb\n\x1a", "a\nb\n"},
        {"2000 LF lines", withLf(numberedLines(2000)), withLf(numberedLines(2000))},
    };
    for (const Case& c : cases) {
        TempDir own;
        // TempDir makes a new working folder, so the settings have to be written again for each
        // case.
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load(c.file);
        // Escape with no edit before it still writes the file, which is how the changed line ends
        // and the dropped Ctrl+Z get to disk.
        keys(key::esc);
        EXPECT_EQ(run().kind, RunOutcome::Ended) << c.what;
        EXPECT_EQ(readFile("text.txt"), c.saved) << c.what;
        EXPECT_EQ(row(1), padded("")) << c.what;
        EXPECT_EQ(colors(1), repeat(MENU, 80)) << c.what;
        resetScript();
    }
}

TEST_F(EditorTest, FilesTheBufferCannotHoldAreLongAndNeverWritten) {
    struct Case {
        const char* what;
        std::string file;
        int lastLoaded;  // 0 when the lines are not numbered
    };
    const std::vector<Case> cases = {
        {"2001 lines", numberedLines(2001), 2001},
        {"5000 lines", numberedLines(5000), 2001},
        {"a Ctrl+Z before the last byte",
         "a\r\n\x1a"
         "b\r\n",
         0},
        {"a line over the text limit", std::string(40000, 'w') + "\r\n", 0},
        {"2001 LF lines", withLf(numberedLines(2001)), 2001},
        {"a Ctrl+Z before the last byte of LF lines", "a\n\x1a" "b\n", 0},
        {"an LF line over the text limit", std::string(40000, 'w') + "\n", 0},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load(c.file);
        keys(key::end);
        run();
        EXPECT_EQ(row(18), BANNER) << c.what;
        EXPECT_EQ(colors(18), repeat(PROMPT, 80)) << c.what;
        if (c.lastLoaded > 0) {
            EXPECT_EQ(row(17), padded("line " + std::to_string(c.lastLoaded))) << c.what;
            EXPECT_EQ(row(2), padded("line " + std::to_string(c.lastLoaded - 15))) << c.what;
        }
        // The edits would never be written: they beep and change nothing.
        keys(key::home);
        // Home has to be drawn before the snapshot, or its own redraw would count as a change made
        // by the edit keys.
        run();
        const std::string before = screenText(screen());
        keys({key::del, key::backspace, key::ins});
        run();
        EXPECT_EQ(screenText(screen()), before) << c.what;
        // One beep for each refused edit; End and Home add none.
        EXPECT_EQ(rig().display.beeps, 3) << c.what;
        keys(key::esc);
        EXPECT_EQ(run().kind, RunOutcome::Ended) << c.what;
        // Compared with the loaded bytes, not a tidied form: the Ctrl+Z and whatever follows it
        // must still be there.
        EXPECT_EQ(readFile("text.txt"), c.file) << c.what;
        resetScript();
    }
}

// Every edit keeps the file's LF line ends, new lines included.
TEST_F(EditorTest, EditsOnAnLfFileKeepLf) {
    load("one\ntwo\nthree\n");
    // Del removes "one" and makes "two" the current line, which Backspace then opens for
    // replacement.
    keys({key::del, key::backspace});
    type("TWO");
    keys({key::enter, key::ins});
    type("new");
    // The first Enter stores "new" and the second an empty line; the first Escape leaves insertion
    // and the second saves.
    keys({key::enter, key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("text.txt"), "TWO\nnew\n\nthree\n");
}

TEST_F(EditorTest, TwoThousandLinesAreNotLong) {
    load(numberedLines(2000));
    keys(key::end);
    run();
    EXPECT_EQ(row(18), EDIT_FUNCTIONS);
    EXPECT_EQ(row(17), padded("line 2000"));
    EXPECT_EQ(highlightedRow(), 17);
}

TEST_F(EditorTest, AnEmptyFileShowsNoTextRows) {
    load("");
    run();
    for (int r = 1; r <= 17; ++r) EXPECT_EQ(row(r), padded("")) << r;
    EXPECT_EQ(row(18), EDIT_FUNCTIONS);
}

TEST_F(EditorTest, FilesThatCannotBeReadEndWithTheErrorReport) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string name;
        std::string report;
    };
    const std::vector<Case> cases = {
        {"a missing file", [] {}, "missing.txt", "Error 53  at pgm-ctr:"},
        {"a directory", [] { mkdir("folder", 0755); }, "folder", "Error 75  at pgm-ctr:"},
    };
    for (const Case& c : cases) {
        // Runs just before its own case, not when the table is built, and both cases share the
        // fixture's folder.
        c.prepare();
        openExisting(c.name);
        EXPECT_EQ(run().kind, RunOutcome::ErrorStop) << c.what;
        // The echo of Enter and its blanks end on row 7; the report makes a new line.
        EXPECT_EQ(row(8).substr(0, c.report.size()), c.report) << c.what;
        // Looks for the blank after the colon too, which the prefix check above leaves out.
        EXPECT_NE(row(8).find(" at pgm-ctr: "), std::string::npos) << c.what;
        resetScript();
    }
}

TEST_F(EditorTest, AFileWithoutReadPermissionEndsWithTheErrorReport) {
    // Permission bits don't stop root from reading, so the load would succeed and no report would
    // appear.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeFile("secret.txt", "x\r\n");
    // Write permission alone: the file is there, but opening it for reading fails.
    chmod("secret.txt", 0200);
    openExisting("secret.txt");
    EXPECT_EQ(run().kind, RunOutcome::ErrorStop);
    EXPECT_EQ(row(8).substr(0, 21), "Error 75  at pgm-ctr:");
}

}  // namespace
}  // namespace kx::test
