// The settings file: exact written bytes, reading back, the tolerated
// variants of the file and the errors that stop a program at start-up.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/settings.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// Twelve lines holding six pairs of prompt and path. The blank after "Prompt one" belongs to the
// text, and sample() carries it too, so trimming it in one place breaks the comparisons.
const std::string TEXT_LINES =
    "Prompt one \r\nC:\\ONE\r\nNone\r\nNone\r\nNone\r\nNone\r\n"
    "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\n";
// A number is written with a sign position in front and a blank behind, so 15 becomes " 15 ". The
// order is menu text and back, prompt text and back, control key text and back, then border.
const std::string COLOR_LINES = " 15 \r\n 1 \r\n 0 \r\n 3 \r\n 14 \r\n 1 \r\n 0 \r\n";
// 7 colour lines, 12 text lines and the editor command make the twenty lines.
const std::string GOOD_FILE = COLOR_LINES + TEXT_LINES + "edkx.exe\r\n";

// The same settings as GOOD_FILE, field by field. A change to one needs the matching change in the
// other, since the tests compare them in both directions.
Settings sample() {
    Settings s;
    s.menuTextColor = 15;
    s.menuBackColor = 1;
    s.promptTextColor = 0;
    s.promptBackColor = 3;
    s.controlKeyTextColor = 14;
    s.controlKeyBackColor = 1;
    s.borderColor = 0;
    // An unused pair holds the word "None" in both halves, not empty text. The first pair is then
    // overwritten.
    for (auto& pair : s.supplementalPaths) pair = {"None", "None"};
    s.supplementalPaths[0] = {"Prompt one ", "C:\\ONE"};
    s.editorCommand = "edkx.exe";
    return s;
}

// Works on the current directory, so the caller needs a live TempDir. The program host is not
// involved, which lets an error reach the errorCode wrapper around the call.
Settings load() {
    Rig rig;
    return loadSettings(rig.console);
}

void save(const Settings& s) {
    Rig rig;
    saveSettings(rig.console, s);
}

TEST(SettingsFile, SaveWritesExactlyTheTwentyLines) {
    TempDir dir;
    save(sample());
    EXPECT_EQ(readFile("kx.set"), GOOD_FILE);
}

TEST(SettingsFile, NegativeNumbersAndAnEmptyEditorCommand) {
    TempDir dir;
    Settings s = sample();
    s.borderColor = -3;
    s.editorCommand = "";
    save(s);
    std::string bytes = readFile("kx.set");
    // The minus sign takes the place of the leading blank, so " 0 " becomes "-3 ", still three
    // characters.
    EXPECT_EQ(bytes.substr(0, COLOR_LINES.size()), " 15 \r\n 1 \r\n 0 \r\n 3 \r\n 14 \r\n 1 \r\n-3 \r\n");
    // The last 8 bytes are "None" with its line end (6) and a bare line end (2): an empty editor
    // command still takes up a line, which load() needs to find.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "None\r\n\r\n");
    EXPECT_EQ(load(), s);
}

TEST(SettingsFile, LoadReadsEveryField) {
    TempDir dir;
    writeFile("Kx.Set", GOOD_FILE);
    EXPECT_EQ(load(), sample());
}

struct VariantCase {
    const char* what;
    std::string bytes;
};

class TolerableFiles : public testing::TestWithParam<VariantCase> {};

TEST_P(TolerableFiles, ReadLikeTheWrittenForm) {
    TempDir dir;
    writeFile("kX.sET", GetParam().bytes);
    EXPECT_EQ(load(), sample()) << GetParam().what;
}

// Commas, blanks and line ends all separate the colours. Whatever follows the twentieth line end
// is ignored, be it another line or a ctrl-z.
INSTANTIATE_TEST_SUITE_P(
    Variants, TolerableFiles,
    testing::Values(VariantCase{"colours on one line", "15,1,0,3,14,1,0\r\n" + TEXT_LINES + "edkx.exe\r\n"},
                    VariantCase{"colours separated by blanks", " 15  1 0 3 14 1 0 \r\n" + TEXT_LINES + "edkx.exe\r\n"},
                    VariantCase{"a twenty-first line", GOOD_FILE + "extra line\r\n"},
                    VariantCase{"a ctrl-z after the last line end", GOOD_FILE + "\x1a"}));

struct BrokenCase {
    const char* what;
    std::string bytes;
    int code;
};

class BrokenFiles : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, StopTheProgram) {
    TempDir dir;
    writeFile("KX.SET", GetParam().bytes);
    Rig rig;
    // The file is loaded twice because the outcome of a hosted run carries no error code. This run
    // shows that the program stops, and the bare load() below gives the number.
    auto outcome = runHeadless(rig, [](Console& c) { loadSettings(c); });
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop) << GetParam().what;
    EXPECT_EQ(errorCode([] { load(); }), GetParam().code) << GetParam().what;
}

// A last line without its line end counts as missing. A ctrl-z ends the file where it stands, so
// the line end behind it does not help. In the last case substr(6) drops the 6 bytes of " 15
// \r\n", leaving 40000 as the only difference from a good file.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenFiles,
    testing::Values(BrokenCase{"nineteen lines", COLOR_LINES + TEXT_LINES, INPUT_PAST_END},
                    BrokenCase{"no final line end", COLOR_LINES + TEXT_LINES + "edkx.exe", INPUT_PAST_END},
                    BrokenCase{"ctrl-z before the final line end", COLOR_LINES + TEXT_LINES + "edkx.exe\x1a\r\n",
                               INPUT_PAST_END},
                    BrokenCase{"empty file", "", INPUT_PAST_END},
                    BrokenCase{"colour too large", " 40000 \r\n" + GOOD_FILE.substr(6), OVERFLOW_ERROR}));

TEST(SettingsFileErrors, MissingFileIsError53) {
    TempDir dir;
    EXPECT_EQ(errorCode([] { load(); }), FILE_NOT_FOUND);
}

TEST(SettingsFileErrors, FailedSaveLeavesTheOldFile) {
    TempDir dir;
    writeFile("Kx.Set", GOOD_FILE);
    std::filesystem::permissions("Kx.Set", std::filesystem::perms::owner_read);
    EXPECT_EQ(errorCode([] { save(sample()); }), ACCESS_DENIED);
    EXPECT_EQ(readFile("Kx.Set"), GOOD_FILE);
    // The listing also shows that the failed save left no second file behind.
    EXPECT_EQ(namesIn(), std::vector<std::string>{"Kx.Set"});
}

// After a save there is one settings file, whatever case its name had.
TEST(SettingsFile, SaveReplacesTheFileWhateverTheCaseOfItsName) {
    for (const char* existing : {"Kx.Set", "KX.SET", "kx.set"}) {
        TempDir dir;
        // The old content differs from sample() in its editor command, so the load below can only
        // match if the save replaced it.
        writeFile(existing, COLOR_LINES + TEXT_LINES + "other.exe\r\n");
        save(sample());
        EXPECT_EQ(namesIn(), std::vector<std::string>{existing});
        EXPECT_EQ(load(), sample()) << existing;
    }
}

// With names that differ only in case, the save goes to the file the readers
// read, and leaves the others alone.
TEST(SettingsFile, SaveWritesTheFileTheReadersRead) {
    const std::string other = COLOR_LINES + TEXT_LINES + "other.exe\r\n";
    // The file read is the one whose name comes first in byte order, capitals before small
    // letters. The third case creates that file second, so the order of creation does not decide.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"Kx.Set", "kx.set"}, "Kx.Set"}, {{"KX.SET", "kx.set"}, "KX.SET"}, {{"kx.set", "kX.sET"}, "kX.sET"}};
    for (const auto& [present, read] : cases) {
        TempDir dir;
        for (const auto& name : present) writeFile(name, other);
        save(sample());
        EXPECT_EQ(load(), sample()) << read;
        for (const auto& name : present) EXPECT_EQ(readFile(name), name == read ? GOOD_FILE : other) << name;
    }
}

// Anyone may put a file in a world-writable folder: there the settings must
// be the user's own or root's; anywhere else too, unless the folder is trusted.
TEST(SettingsFileErrors, APlantedFileIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    struct Case {
        const char* what;
        mode_t folder;
        uid_t owner;
        bool throughALink;  // Kx.Set is a link of `owner` to a file of root's elsewhere
        int code;
    };
    // Code 0 expects a load without error. The last case shows that a foreign owner is refused
    // even where other users cannot write to the folder.
    const std::vector<Case> cases = {
        {"another user's file in a world-writable folder", 0777, 4321, false, ACCESS_DENIED},
        {"another user's file in a sticky one", 01777, 4321, false, ACCESS_DENIED},
        {"another user's link to a good file", 0777, 4321, true, ACCESS_DENIED},
        {"root's file in a world-writable folder", 0777, 0, false, 0},
        {"another user's file in a folder only root may write", 0755, 4321, false, ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directory("kept");
        // The link's target is created by root, so in that case only the link itself has the
        // foreign owner.
        writeFile(c.throughALink ? "kept/settings" : "Kx.Set", GOOD_FILE);
        if (c.throughALink) {
            std::filesystem::create_symlink("kept/settings", "Kx.Set");
            // lchown changes the link, where chown would follow it and give away the target
            // instead.
            ASSERT_EQ(lchown("Kx.Set", c.owner, c.owner), 0);
        } else {
            ASSERT_EQ(chown("Kx.Set", c.owner, 0), 0);
        }
        // "." is the TempDir. chmod sets the exact mode, as the umask does not apply to it.
        ASSERT_EQ(chmod(".", c.folder), 0);
        EXPECT_EQ(errorCode([] { load(); }), c.code) << c.what;
    }
}

struct FormCase {
    Text text;
    Text written;
    bool held;  // reads back unchanged
};

class TextForms : public testing::TestWithParam<FormCase> {};

// settingsCanHold is exact: every text it passes reads back unchanged, and
// every text it refuses would come back changed, or stop the next start.
TEST_P(TextForms, WrittenFormReadsBackExactlyWhenTheFileCanHoldIt) {
    const auto& f = GetParam();
    EXPECT_EQ(settingsTextForm(f.text), f.written);
    EXPECT_EQ(settingsCanHold(f.text), f.held);
    TempDir dir;
    Settings s = sample();
    // The third pair has further lines after it, so a text that spills over or ends early also
    // disturbs the fields that follow.
    s.supplementalPaths[2].prompt = f.text;
    save(s);
    Rig rig;
    Settings loaded;
    const RunOutcome outcome = runHeadless(rig, [&](Console& c) { loaded = loadSettings(c); });
    // `loaded` keeps its defaults when the load stops with an error, so the outcome is checked as
    // well. A text that cannot be held may fail either way.
    EXPECT_EQ(outcome.kind == RunOutcome::Ended && loaded == s, f.held) << f.text;
}

// A comma, a leading blank or a line break puts the text in quotes, while a leading tab or a
// trailing blank does not. Quotes inside are harmless in a text that needs no quoting, but a text
// that starts with one, or needs quoting and contains one, cannot be held. The limit is 255
// characters without the added quotes: 254 letters and a comma pass, though written as 257, and
// 256 letters fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextForms,
    testing::Values(FormCase{"plain text", "plain text", true}, FormCase{"trailing blank ", "trailing blank ", true},
                    FormCase{"Smith, John", "\"Smith, John\"", true}, FormCase{" leading", "\" leading\"", true},
                    FormCase{"   ", "\"   \"", true}, FormCase{"say \"hi\"", "say \"hi\"", true},
                    FormCase{"\tTab first", "\tTab first", true},
                    FormCase{std::string(254, 'a') + ",", "\"" + std::string(254, 'a') + ",\"", true},
                    FormCase{"two\r\nlines", "\"two\r\nlines\"", true},
                    FormCase{"lone\nfeed", "\"lone\nfeed\"", true},
                    FormCase{"lone\rreturn", "\"lone\rreturn\"", true},
                    FormCase{"\"quoted", "\"quoted", false}, FormCase{"\"", "\"", false},
                    FormCase{"a \"b\", c", "a \"b\", c", false}, FormCase{" \"lead", " \"lead", false},
                    FormCase{"end\x1a", "end\x1a", false},
                    FormCase{std::string(256, 'a'), std::string(256, 'a'), false}));

}  // namespace
}  // namespace kx::test
