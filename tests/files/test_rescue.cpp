// Rescue copies are private new files that never replace anything, and the
// stamp tells whether another program wrote a file.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Writes `text` through a rescue copy for `name`; returns the name used.
std::string rescue(Console& c, const std::string& name, const std::string& text) {
    Text used = c.openRescue(name, 3);
    c.writeText(3, text);
    c.closeAllFiles();
    return used;
}

TEST(RescueCopy, IsPrivateNumberedAndNeverReplacesAFile) {
    struct Case {
        const char* what;
        std::vector<std::string> present;  // files there before, each holding "old"
        std::string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a free name", {}, "notes.txt", "notes.txt.save"},
        {"an older copy", {"notes.txt.save"}, "notes.txt", "notes.txt.save.1"},
        {"two older copies", {"notes.txt.save", "notes.txt.save.1"}, "notes.txt", "notes.txt.save.2"},
        {"a nameless buffer", {}, "", "edkx.save"},
        {"a nameless buffer's older copy", {"edkx.save"}, "", "edkx.save.1"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const auto& name : c.present) writeFile(name, "old");
        Rig rig;
        mode_t umaskWas = umask(0);
        std::string used = rescue(rig.console, c.name, "text");
        umask(umaskWas);
        EXPECT_EQ(used, c.expected) << c.what;
        EXPECT_EQ(readFile(c.expected), "text") << c.what;
        EXPECT_EQ(modeOf(c.expected), 0600u) << c.what;
        for (const auto& name : c.present) EXPECT_EQ(readFile(name), "old") << c.what;
    }
}

TEST(RescueCopy, APlantedLinkIsNotFollowed) {
    TempDir dir;
    writeFile("victim", "keep");
    std::filesystem::create_symlink("victim", "notes.txt.save");
    Rig rig;
    EXPECT_EQ(rescue(rig.console, "notes.txt", "text"), "notes.txt.save.1");
    EXPECT_EQ(readFile("victim"), "keep");
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    explicit ScopedVariable(const char* name) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
    }
    ~ScopedVariable() {
        if (was_) setenv(name_, was_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> was_;
};

// A folder that is gone: the copy goes to the state folder.
TEST(RescueCopy, GoesToTheStateFolderWhereTheFileFolderCannotTakeIt) {
    TempDir dir;
    ScopedVariable keepState("XDG_STATE_HOME"), keepHome("HOME");
    const std::string state = dir.path() + "/state";
    for (bool xdg : {true, false}) {
        std::filesystem::remove_all(state);
        setenv(xdg ? "XDG_STATE_HOME" : "HOME", state.c_str(), 1);
        if (!xdg) unsetenv("XDG_STATE_HOME");
        std::string folder = xdg ? state + "/kovex/" : state + "/.local/state/kovex/";
        Rig rig;
        EXPECT_EQ(rescue(rig.console, "gone/notes.txt", "text"), folder + "notes.txt.save");
        EXPECT_EQ(readFile(folder + "notes.txt.save"), "text");
        EXPECT_EQ(modeOf(folder), 0700u);
    }
}

// A small file system mounted on "disk" for the life of the object, and filled.
class FullDisk {
public:
    FullDisk() {
        std::filesystem::create_directory("disk");
        mounted = mount("kxfull", "disk", "tmpfs", 0, "size=16k") == 0;
        if (!mounted) return;
        std::ofstream filler("disk/filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    ~FullDisk() {
        if (mounted) umount2("disk", MNT_DETACH);
    }
    bool mounted = false;
};

TEST(RescueCopy, GoesToTheStateFolderFromAFullDisk) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    TempDir dir;
    ScopedVariable keepState("XDG_STATE_HOME");
    setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
    FullDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "no tmpfs to fill";
    Rig rig;
    const std::string expected = dir.path() + "/state/kovex/notes.txt.save";
    EXPECT_EQ(rescue(rig.console, "disk/notes.txt", std::string(8192, 't')), expected);
    EXPECT_EQ(std::filesystem::file_size(expected), 8192u);
    EXPECT_EQ(namesIn("disk"), std::vector<std::string>{"filler"});
}

TEST(RescueCopy, AnAbandonedCopyIsRemoved) {
    TempDir dir;
    Rig rig;
    rig.console.openRescue("notes.txt", 3);
    rig.console.writeText(3, "part");
    rig.console.abandonFiles();
    EXPECT_EQ(namesIn(), std::vector<std::string>{});
}

TEST(FileStamp, ChangesWhenAnotherProgramWritesTheFile) {
    TempDir dir;
    Rig rig;
    EXPECT_FALSE(rig.console.fileStamp("notes.txt").exists);
    writeFile("Notes.TXT", "one");
    FileStamp loaded = rig.console.fileStamp("notes.txt");
    EXPECT_TRUE(loaded.exists);
    EXPECT_EQ(loaded.size, 3u);
    EXPECT_EQ(rig.console.fileStamp("NOTES.txt"), loaded);
    writeFile("Notes.TXT", "two");  // same size, new time
    EXPECT_NE(rig.console.fileStamp("notes.txt"), loaded);
    rig.console.openOutput("notes.txt", 1);
    rig.console.closeAllFiles();
    EXPECT_NE(rig.console.fileStamp("notes.txt").inode, loaded.inode);
}

}  // namespace
}  // namespace kx::test
