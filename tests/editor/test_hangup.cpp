// When the terminal goes away the buffer is rescued beside the file; Ctrl+Break
// still ends without writing anything.
#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "tests/editor/editor_fixture.h"
#include "tests/editor/step_keys.h"

namespace kx::test {
namespace {

// Ends the editor from outside, by a lost terminal or a break, and then looks at the files on disk
// and the exit status. StepKeys plays the keys and throws TerminalLost at the hang-up step, and
// StepRig turns the outcome into a status such as 128 plus the signal. File names are relative, so
// each pass makes its TempDir before it writes files or builds the rig.
const std::string ORIGINAL = "a\r\nb\r\n";

// Writes the settings and text.txt into the current folder and scripts the
// keys that open text.txt on the editing screen.
void openTheText(StepRig& rig) {
    // Needs a TempDir in place already. The keys are only queued here, so a test can still change
    // the files before it calls run().
    writeFile("Kx.Set", EDITOR_SETTINGS);
    writeFile("text.txt", ORIGINAL);
    rig.keys.key("2");
    rig.keys.type("text.txt");
    rig.keys.key(key::enter);
}

struct Case {
    const char* what;
    std::vector<Text> keys;              // after the file is open
    // The rescue test reads this value without asking whether it is there, so each of its rows
    // must give a text.
    std::optional<std::string> rescued;  // the .save file, or none
};

TEST(EditorHangUp, TheBufferGoesBesideTheFileAndTheFileStays) {
    // A rescue holds the finished edits plus a line still being inserted. In the first row Del
    // leaves "b" and the insertion adds "new"; in the second the half-typed "par" goes in after
    // "a". A typed Ctrl+Z is dropped, so "p", Ctrl+Z, "r" is rescued as "pr". Unfinished
    // replacements and searches leave the buffer as it was, and a line of one blank is written
    // empty.
    const std::vector<Case> cases = {
        {"on the key loop after edits", {key::del, key::ins, "n", "e", "w", key::enter, key::esc}, "b\r\nnew\r\n"},
        {"while typing an inserted line", {key::ins, "p", "a", "r"}, "a\r\npar\r\nb\r\n"},
        {"while typing a line with a Ctrl+Z", {key::ins, "p", key::ctrl('Z'), "r"}, "a\r\npr\r\nb\r\n"},
        {"in an insertion with nothing typed", {key::down, key::ins}, ORIGINAL},
        {"in a replacement entry", {key::backspace, "z"}, ORIGINAL},
        {"in a search dialogue", {key::right, "b"}, ORIGINAL},
        {"with one-blank lines", {key::ins, " ", key::enter}, "a\r\n\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        for (const int signal : {SIGHUP, SIGTERM}) {
            // A new folder for each signal, or the .save file of the pass before would satisfy the
            // check, or push this rescue to another name.
            TempDir dir;
            HeadlessDisplay display;
            StepRig rig(display);
            openTheText(rig);
            rig.keys.keys(c.keys);
            rig.keys.hangUp(signal);
            EXPECT_EQ(rig.run(), 128 + signal) << c.what;
            EXPECT_EQ(readFile("text.txt"), ORIGINAL) << c.what;
            // A missing rescue file ends the whole test here, because comparing its text would say
            // nothing more.
            ASSERT_TRUE(std::filesystem::exists("text.txt.save")) << c.what;
            EXPECT_EQ(readFile("text.txt.save"), *c.rescued) << c.what;
        }
    }
}

TEST(EditorHangUp, NothingIsWrittenBeforeTheEditingScreenNorForALongFile) {
    struct Where {
        const char* what;
        std::string file;
        std::vector<Text> keys;  // from the start
    };
    // The first three places have no editing buffer yet. The last file has 2001 lines, one more
    // than the editor can edit, so there is nothing to rescue even after Del.
    const std::vector<Where> places = {
        {"the EDIT MENU", ORIGINAL, {}},
        {"the name entry", ORIGINAL, {"2", "t", "e"}},
        {"a new file's first line", ORIGINAL, {"1", "t", key::enter, "x"}},
        {"a long file", numberedLines(2001), {"2", "t", "e", "x", "t", ".", "t", "x", "t", key::enter, key::del}},
    };
    for (const Where& w : places) {
        TempDir dir;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        writeFile("text.txt", w.file);
        HeadlessDisplay display;
        StepRig rig(display);
        rig.keys.keys(w.keys);
        rig.keys.hangUp();
        EXPECT_EQ(rig.run(), 128 + SIGHUP) << w.what;
        EXPECT_EQ(readFile("text.txt"), w.file) << w.what;
        EXPECT_FALSE(std::filesystem::exists("text.txt.save")) << w.what;
        // In the new-file case the name typed is "t", so a rescue would be called t.save and not
        // text.txt.save.
        EXPECT_FALSE(std::filesystem::exists("t.save")) << w.what;
    }
}

// A private file's text must not become readable, nor an older copy be lost.
TEST(EditorHangUp, TheRescueIsPrivateAndKeepsAnOlderCopy) {
    TempDir dir;
    HeadlessDisplay display;
    StepRig rig(display);
    // This creates text.txt, so it must come before the change of its mode.
    openTheText(rig);
    ::chmod("text.txt", 0640);
    writeFile("text.txt.save", "older");
    const struct timespec longAgo[2] = {{0, 0}, {0, 0}};  // older than the file: no notice at the load
    // Both the access and the modification time are set to the epoch. The .save file was written
    // after text.txt and would otherwise be the newer of the two.
    ASSERT_EQ(utimensat(AT_FDCWD, "text.txt.save", longAgo, 0), 0);
    rig.keys.key(key::del);
    rig.keys.hangUp();
    EXPECT_EQ(rig.run(), 128 + SIGHUP);
    EXPECT_EQ(readFile("text.txt.save"), "older");
    // The name text.txt.save is taken, so the rescue goes to the same name with .1 added.
    EXPECT_EQ(readFile("text.txt.save.1"), "b\r\n");
    // Mode 0600 although text.txt has 0640: the group's right to read is not carried over to the
    // rescue.
    EXPECT_EQ(std::filesystem::status("text.txt.save.1").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(EditorHangUp, CtrlBreakEndsWithoutWritingAnything) {
    // One script breaks after a finished edit and the other in the middle of an inserted line; in
    // both the buffer or the entry differs from the file.
    for (const std::vector<Text>& before : {std::vector<Text>{key::del}, std::vector<Text>{key::ins, "x", "y"}}) {
        TempDir dir;
        HeadlessDisplay display;
        StepRig rig(display);
        openTheText(rig);
        rig.keys.keys(before);
        rig.keys.breakKey();
        // If the editor went on after the break, these keys would reach it, and Escape on the key
        // loop would save the changed buffer over the file.
        rig.keys.key("z");
        rig.keys.key(key::esc);
        // A break counts as a normal end, so the status is 0 and not 128 plus a signal.
        EXPECT_EQ(rig.run(), 0);
        EXPECT_EQ(readFile("text.txt"), ORIGINAL);
        EXPECT_FALSE(std::filesystem::exists("text.txt.save"));
    }
}

}  // namespace
}  // namespace kx::test
