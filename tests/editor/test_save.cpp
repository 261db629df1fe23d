// What Escape writes, and what it never touches.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <set>

#include "files/system_calls.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/step_keys.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> filesHere() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}

TEST_F(EditorTest, ATypedNameFindsTheFileWhateverItsCase) {
    writeFile("Notes.TXT", "old\r\n");
    openExisting("notes.txt");
    keys({key::ins, "n", "e", "w", key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("Notes.TXT"), "old\r\nnew\r\n");
    EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set", "Notes.TXT"}));
}

// A new file's name that is taken asks first; a name that could never be
// written is refused with its reason. Either way another name may follow.
TEST_F(EditorTest, ANewFileOverAnExistingNameAsksFirst) {
    struct Case {
        const char* what;
        std::string name;
        std::string row4, row5;  // in place of the name prompt and its echo, from column 10
        Text answer;             // Y goes on, another key types another name
        std::string oldFile;     // Old.txt at the end
        bool anotherName;        // "new.txt" typed after the answer
    };
    const std::string question = "Old.txt exists: Y replaces it when you save,";
    const std::string otherKey = "any other key types another name";
    const std::vector<Case> cases = {
        {"Y replaces it, whatever the case of the name", "OLD.TXT",
         "OLD.TXT exists: Y replaces it when you save,", otherKey, "Y", "fresh\r\n", false},
        {"a small y as well", "Old.txt", question, otherKey, "y", "fresh\r\n", false},
        {"another key types another name", "Old.txt", question, otherKey, "n", "old\r\n", true},
        {"Enter too", "Old.txt", question, otherKey, key::enter, "old\r\n", true},
        {"a folder is refused", "folder", "folder: is a folder", "", "n", "old\r\n", true},
        {"so is a device", "/dev/null", "/dev/null: not a regular file", "", "n", "old\r\n", true},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        writeFile("Old.txt", "old\r\n");
        fs::create_directory("folder");
        keys("1");
        type(c.name);
        keys(key::enter);
        run();
        EXPECT_EQ(row(4), padded(std::string(9, ' ') + c.row4)) << c.what;
        EXPECT_EQ(row(5), padded(std::string(9, ' ') + c.row5)) << c.what;
        EXPECT_EQ(colors(4).substr(18, 2 * c.row4.size()), repeat(PROMPT, static_cast<int>(c.row4.size()))) << c.what;

        keys(c.answer);
        if (c.anotherName) {
            type("new.txt");
            keys(key::enter);
        }
        type("fresh");
        keys({key::enter, key::esc, key::esc});
        EXPECT_EQ(run().kind, RunOutcome::Ended) << c.what;
        EXPECT_EQ(readFile("Old.txt"), c.oldFile) << c.what;
        if (c.anotherName) {
            EXPECT_EQ(readFile("new.txt"), "fresh\r\n") << c.what;
        }
        EXPECT_EQ(filesHere().size(), c.anotherName ? 4u : 3u) << c.what;
        resetScript();
    }
}

TEST_F(EditorTest, WildcardsInTheNameMatchNoOtherFile) {
    writeFile("keep1.txt", "one\r\n");
    writeFile("keep2.txt", "two\r\n");
    keys("1");
    type("keep?.txt");
    keys(key::enter);
    type("x");
    keys({key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("keep1.txt"), "one\r\n");
    EXPECT_EQ(readFile("keep2.txt"), "two\r\n");
    EXPECT_EQ(readFile("keep?.txt"), "x\r\n");
}

TEST_F(EditorTest, SavingKeepsPermissionBitsAndSymbolicLinks) {
    writeFile("target.txt", "a\r\n");
    chmod("target.txt", 0640);
    fs::create_symlink("target.txt", "link.txt");
    openExisting("link.txt");
    keys({key::backspace, "b", key::enter, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_EQ(fs::read_symlink("link.txt"), "target.txt");
    EXPECT_EQ(readFile("target.txt"), "b\r\n");
    struct stat info {};
    ASSERT_EQ(stat("target.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The report stands on the prompt rows under the text; a key goes back to
// editing with nothing lost, and each failed Escape rescues to a new copy.
// Another program made a folder of the new file's name meanwhile.
TEST(EditorSave, AFailedSaveKeepsTheBufferAndNamesItsRescueCopy) {
    TempDir dir;
    writeFile("Kx.Set", EDITOR_SETTINGS);
    HeadlessDisplay display;
    StepRig rig(display);
    const auto screenRow = [&rig](int r) { return rowText(rig.console.screen(), r); };
    rig.keys.key("1");
    rig.keys.type("folder");
    rig.keys.key(key::enter);
    rig.keys.then([] { fs::create_directory("folder"); });
    rig.keys.type("lost");
    rig.keys.keys({key::enter, key::esc, key::esc});
    rig.keys.then([&] {
        EXPECT_EQ(screenRow(2), padded("lost"));
        EXPECT_EQ(screenRow(18).substr(0, 21), "Error 75  at pgm-ctr:");
        EXPECT_EQ(screenRow(19), padded("folder: is a folder"));
        EXPECT_EQ(screenRow(20), padded("File NOT saved. Rescue copy: folder.save"));
        EXPECT_EQ(screenRow(21), padded("Press any key to go on editing; then ESC tries the save again"));
        EXPECT_EQ(rowColors(rig.console.screen(), 20), repeat(PROMPT, 80));
        EXPECT_EQ(screenRow(22), padded(""));
        EXPECT_EQ(rowColors(rig.console.screen(), 22), repeat(MENU, 80));
        EXPECT_EQ(readFile("folder.save"), "lost\r\n");
    });
    rig.keys.keys({"x", key::esc});
    rig.keys.then([&] {
        EXPECT_EQ(screenRow(20), padded("File NOT saved. Rescue copy: folder.save.1"));
        EXPECT_EQ(readFile("folder.save.1"), "lost\r\n");
    });
    rig.keys.key("x");
    rig.keys.then([&] {
        EXPECT_EQ(screenRow(1), padded(""));
        EXPECT_EQ(screenRow(2), padded("lost"));
        EXPECT_EQ(cellColor(rig.console.screen(), 2, 1), HIGHLIGHT);
        EXPECT_EQ(screenRow(18).substr(0, 14), "EDIT FUNCTIONS");
    });
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set", "folder", "folder.save", "folder.save.1"}));
}

// File writes beyond `limit` bytes fail (EFBIG) for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{limit, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Where no rescue copy fits either, the screen says so; once there is room
// again the next Escape saves.
TEST(EditorSave, AFailedSaveLeavesTheOldFileAndTheNextEscapeSavesOnceThereIsRoom) {
    TempDir dir;
    writeFile("Kx.Set", EDITOR_SETTINGS);
    const std::string old = numberedLines(20);
    writeFile("text.txt", old);
    HeadlessDisplay display;
    StepRig rig(display);
    auto limit = std::make_unique<FileSizeLimit>(old.size() + 50);
    rig.keys.key("2");
    rig.keys.type("text.txt");
    rig.keys.keys({key::enter, key::ins});
    rig.keys.type(std::string(200, 'g'));
    rig.keys.keys({key::enter, key::esc, key::esc});
    rig.keys.then([&] {
        EXPECT_EQ(rowText(rig.console.screen(), 18).substr(0, 21), "Error 61  at pgm-ctr:");
        EXPECT_EQ(rowText(rig.console.screen(), 19), padded("text.txt: the file-size limit"));
        EXPECT_EQ(rowText(rig.console.screen(), 20), padded("File NOT saved. No rescue copy could be written"));
        EXPECT_EQ(readFile("text.txt"), old);
        EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set", "text.txt"}));
        limit.reset();
    });
    rig.keys.keys({" ", key::esc});
    EXPECT_EQ(rig.run(), 0);
    std::string expected = old;
    expected.insert(expected.find("line 2\r\n"), std::string(200, 'g') + "\r\n");
    EXPECT_EQ(readFile("text.txt"), expected);
    EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set", "text.txt"}));
}

// A file with two names is rewritten in place; when that fails part way the
// file layer's note (the file may be incomplete, where its text is) stands
// under the report, and its rescue copy is the only one. The retry, once the
// fault is gone, saves without taking the failed save's own change for
// another program's.
TEST(EditorSave, AFailedRewriteInPlaceShowsTheFileLayersNoteAndItsOneRescueCopy) {
    TempDir dir;
    writeFile("Kx.Set", EDITOR_SETTINGS);
    writeFile("text.txt", "old\r\n");
    ASSERT_EQ(link("text.txt", "other name.txt"), 0);
    HeadlessDisplay display;
    StepRig rig(display);
    const auto screenRow = [&rig](int r) { return rowText(rig.console.screen(), r); };
    const FileSystemCalls saved = fileSystemCalls();
    fileSystemCalls().ftruncate = [](int, off_t) {
        errno = EIO;
        return -1;
    };
    rig.keys.key("2");
    rig.keys.type("text.txt");
    rig.keys.keys({key::enter, key::backspace, "n", "e", "w", "e", "r", key::enter, key::esc});
    bool reported = false;
    rig.keys.then([&] {
        reported = true;
        EXPECT_EQ(screenRow(18).substr(0, 21), "Error 72  at pgm-ctr:");
        EXPECT_EQ(screenRow(19), padded("text.txt: disk error"));
        EXPECT_EQ(screenRow(20), padded("The file on disk may be incomplete. Its text is in text.txt.save"));
        EXPECT_EQ(screenRow(21), padded("File NOT saved. Rescue copy: text.txt.save"));
        EXPECT_EQ(screenRow(22), padded("Press any key to go on editing; then ESC tries the save again"));
        EXPECT_EQ(readFile("text.txt.save"), "newer\r\n");
        EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set", "other name.txt", "text.txt", "text.txt.save"}));
        fileSystemCalls() = saved;
    });
    rig.keys.keys({" ", key::del, key::esc});
    EXPECT_EQ(rig.run(), 0);
    fileSystemCalls() = saved;
    EXPECT_TRUE(reported);
    EXPECT_EQ(readFile("other name.txt"), "") << "the line's deletion saved at the first Escape";
}

// Another program's write is never overwritten silently: the first Escape
// warns, any other key goes back to editing, and only a second Escape saves.
TEST(EditorSave, AFileWrittenMeanwhileIsOverwrittenOnlyOnASecondEscape) {
    struct Case {
        const char* what;
        std::vector<Text> keys;  // from the EDIT MENU to the entry of the line "mine"
        std::string theirs = "theirs, written meanwhile\r\n";
        bool timeSetBack = false;  // their write keeps the size and puts the old modification time back
    };
    const std::vector<Case> cases = {
        {"an existing file rewritten", {"2", "t", ".", "t", "x", "t", key::enter, key::backspace}},
        {"a new file's name taken meanwhile", {"1", "t", ".", "t", "x", "t", key::enter}},
        {"the same size at the same time", {"2", "t", ".", "t", "x", "t", key::enter, key::backspace}, "OLD\r\n",
         true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        if (c.keys.front() == "2") writeFile("t.txt", "old\r\n");
        HeadlessDisplay display;
        StepRig rig(display);
        const auto screenRow = [&rig](int r) { return rowText(rig.console.screen(), r); };
        rig.keys.keys(c.keys);
        rig.keys.type("mine");
        rig.keys.key(key::enter);
        if (c.keys.front() == "1") rig.keys.key(key::esc);  // ends the insertion after the first line
        rig.keys.then([&c] {
            struct stat before {}, after {};
            stat("t.txt", &before);
            // Written again until the coarse clock has moved on, as it has
            // for any write made later than in the same tick as the load.
            do {
                writeFile("t.txt", c.theirs);
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                if (c.timeSetBack) {
                    ASSERT_EQ(utimensat(AT_FDCWD, "t.txt", times, 0), 0);
                }
                ASSERT_EQ(stat("t.txt", &after), 0);
            } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
        });
        rig.keys.key(key::esc);
        int looked = 0;  // an Escape that saved at once would skip the looks
        rig.keys.then([&] {
            ++looked;
            EXPECT_EQ(screenRow(18), padded("File changed on disk since editing began")) << c.what;
            EXPECT_EQ(screenRow(19), padded("Press ESCAPE to save over it, any other key to go on editing")) << c.what;
            EXPECT_EQ(screenRow(2), padded("mine")) << c.what;
        });
        rig.keys.key("n");
        rig.keys.then([&] {
            ++looked;
            EXPECT_EQ(screenRow(18).substr(0, 14), "EDIT FUNCTIONS") << c.what;
            EXPECT_EQ(readFile("t.txt"), c.theirs) << c.what;
        });
        rig.keys.key(key::esc);
        rig.keys.then([&] {
            ++looked;
            EXPECT_EQ(screenRow(18), padded("File changed on disk since editing began")) << c.what;
        });
        rig.keys.key(key::esc);
        EXPECT_EQ(rig.run(), 0) << c.what;
        EXPECT_EQ(looked, 3) << c.what;
        EXPECT_EQ(readFile("t.txt"), "mine\r\n") << c.what;
    }
}

TEST(EditorSave, AFileRemovedWhileEditingIsSimplyWritten) {
    TempDir dir;
    writeFile("Kx.Set", EDITOR_SETTINGS);
    writeFile("gone.txt", "kept\r\n");
    HeadlessDisplay display;
    StepRig rig(display);
    rig.keys.key("2");
    rig.keys.type("gone.txt");
    rig.keys.key(key::enter);
    rig.keys.then([] { std::filesystem::remove("gone.txt"); });
    rig.keys.key(key::esc);
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(readFile("gone.txt"), "kept\r\n");
}

}  // namespace
}  // namespace kx::test
