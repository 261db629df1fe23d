// What Escape writes, and what it never touches.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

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

TEST_F(EditorTest, ANewFileReplacesAnExistingOneOfAnyCase) {
    writeFile("Old.txt", "old contents\r\n");
    keys("1");
    type("OLD.TXT");
    keys(key::enter);
    type("fresh");
    keys({key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("Old.txt"), "fresh\r\n");
    EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set", "Old.txt"}));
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

TEST_F(EditorTest, AnEmptyNameForANewFileFailsAtTheSave) {
    keys({"1", key::enter});
    type("lost");
    keys({key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::ErrorStop);
    EXPECT_NE(screenText(screen()).find("Error 64  at pgm-ctr:"), std::string::npos);
    EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set"}));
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

TEST_F(EditorTest, AFailingSaveReportsTheErrorAndLeavesTheOldFileAsItWas) {
    const std::string old = numberedLines(20);
    load(old);
    keys({key::ins});
    type(std::string(200, 'g'));
    keys({key::enter, key::esc, key::esc});
    RunOutcome outcome{};
    {
        FileSizeLimit limit(old.size() + 50);
        outcome = run();
    }
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    EXPECT_NE(screenText(screen()).find(" at pgm-ctr:"), std::string::npos);
    EXPECT_EQ(readFile("text.txt"), old);
    EXPECT_EQ(filesHere(), (std::set<std::string>{"Kx.Set", "text.txt"}));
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
