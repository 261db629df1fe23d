// Rescue copies are private new files that never replace anything, and the
// stamp tells whether another program wrote a file.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "files/rescue.h"
#include "files/system_calls.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// The mask keeps the permission, set-id and sticky bits and drops the file type, so a folder
// compares equal to plain 0700. If stat fails, the expectation is reported and the zeroed struct
// gives mode 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Writes `text` through a rescue copy for `name`; returns the name used.
std::string rescue(Console& c, const std::string& name, const std::string& text) {
    c.openRescue(name, 3);
    c.writeText(3, text);
    return c.closeRescue(3);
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
        // With no umask, the 0600 checked below must come from the mode the copy is created with.
        // Under a umask of 077 even a file created with 0666 would pass. The umask belongs to the
        // whole process, so it is put back before the checks.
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
    // The link occupies the first name, so the copy must move on to the numbered one. Opening
    // through the link would overwrite "victim".
    std::filesystem::create_symlink("victim", "notes.txt.save");
    Rig rig;
    EXPECT_EQ(rescue(rig.console, "notes.txt", "text"), "notes.txt.save.1");
    EXPECT_EQ(readFile("victim"), "keep");
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // literals. The value is copied, because a later setenv may invalidate what getenv returned.
    explicit ScopedVariable(const char* name) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
    }
    ~ScopedVariable() {
        // A variable that was unset is unset again, not set to an empty value.
        if (was_) setenv(name_, was_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> was_;
};

// The name of a copy in the state folder: the file's full path, '/' as '%'.
std::string stateName(const std::string& fullPath) {
    // For example, "/tmp/a/notes.txt" becomes "%tmp%a%notes.txt.save".
    std::string name = fullPath + ".save";
    std::replace(name.begin(), name.end(), '/', '%');
    return name;
}

// A folder that is gone: the copy goes to the state folder, named after the
// full path, so that the copies of two files of one name never meet.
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
        const std::string first = folder + stateName(dir.path() + "/gone/notes.txt");
        EXPECT_EQ(rescue(rig.console, "gone/notes.txt", "text"), first);
        EXPECT_EQ(rescue(rig.console, "lost/notes.txt", "other"), folder + stateName(dir.path() + "/lost/notes.txt"));
        EXPECT_EQ(readFile(first), "text");
        const std::string deep = "gone/" + std::string(200, 'd') + "/" + std::string(100, 'e') + "/notes.txt";
        const std::string deepCopy = rescue(rig.console, deep, "deep");
        EXPECT_TRUE(deepCopy.starts_with(folder) && deepCopy.find("%notes.txt~") != std::string::npos &&
                    deepCopy.ends_with(".save"))
            << deepCopy;
        EXPECT_EQ(readFile(deepCopy), "deep") << "a path too long for one name still has its copy";
        EXPECT_EQ(modeOf(folder), 0700u);
    }
}

// Two files never share a state-folder name: a '%' in a folder's name is no
// '/', and two long paths with one tail differ in the hash of the whole.
TEST(StateName, IsReversibleAndTellsCollidingPathsApart) {
    const std::string longTail = "/" + std::string(240, 't') + "/notes.txt";
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"/x/a%b/t.txt", "/x/a/b/t.txt"},
        {"/one" + longTail, "/two" + longTail},
        {"/x/a\\x25b/t.txt", "/x/a%b/t.txt"},
    };
    for (const auto& [a, b] : pairs) EXPECT_NE(kx::stateName(a), kx::stateName(b)) << a << " and " << b;
    EXPECT_EQ(kx::stateName("/x/a%b\\c/t.txt"), "%x%a\\x25b\\x5cc%t.txt");
    EXPECT_LE(kx::stateName("/one" + longTail).size(), 244u);
    // The old-style name is still found for a path it cannot confuse with another.
    EXPECT_EQ(kx::oldStateName("/x/a\\b/t.txt"), "%x%a\\b%t.txt");
    EXPECT_EQ(kx::oldStateName("/x/a%b/t.txt"), std::nullopt);
    EXPECT_EQ(kx::oldStateName("/x/a/t.txt"), std::nullopt) << "the same name as the new one";
}

// A state folder is used only when it is the user's own real folder that
// nobody else may write; else the next place is tried.
TEST(RescueCopy, TheStateFolderMustBeTheUsersOwn) {
    constexpr uid_t OTHER_USER = 4321;
    struct Case {
        const char* what;
        std::function<void()> prepare;  // of state/kovex, the XDG candidate
        bool xdgUsed;
        bool needsRoot = false;
        const char* xdg = nullptr;      // else "<dir>/state"
    };
    const std::vector<Case> cases = {
        {"a missing folder, made private", [] {}, true},
        {"a link to a folder of the user's", [] {
             std::filesystem::create_directories("mine");
             std::filesystem::create_directories("state");
             // A link's target is resolved from the folder holding the link, so "../mine" is the
             // "mine" beside "state".
             std::filesystem::create_directory_symlink("../mine", "state/kovex");
         }, false},
        {"another user's folder", [] {
             std::filesystem::create_directories("state/kovex");
             // The mode is the one a good folder has, so the owner alone is the reason for
             // refusal.
             ASSERT_EQ(chmod("state/kovex", 0700), 0);
             ASSERT_EQ(chown("state/kovex", OTHER_USER, OTHER_USER), 0);
         }, false, true},
        {"a folder others may write", [] {
             std::filesystem::create_directories("state/kovex");
             // Set explicitly, since the umask would take write bits away from a newly created
             // folder.
             ASSERT_EQ(chmod("state/kovex", 0777), 0);
         }, false},
        {"a folder the group may write", [] {
             std::filesystem::create_directories("state/kovex");
             ASSERT_EQ(chmod("state/kovex", 0770), 0);
         }, false},
        {"a relative XDG_STATE_HOME", [] {}, false, false, "state"},
    };
    for (const Case& c : cases) {
        // Only this case is left out without root; the others still run.
        if (c.needsRoot && geteuid() != 0) continue;
        TempDir dir;
        ScopedVariable keepState("XDG_STATE_HOME"), keepHome("HOME");
        c.prepare();
        setenv("XDG_STATE_HOME", c.xdg ? c.xdg : (dir.path() + "/state").c_str(), 1);
        // HOME is set in each case, so the fallback stays inside the temporary folder and the real
        // home is never touched.
        setenv("HOME", (dir.path() + "/home").c_str(), 1);
        const std::string folder = c.xdgUsed ? dir.path() + "/state/kovex/" : dir.path() + "/home/.local/state/kovex/";
        Rig rig;
        const std::string expected = folder + stateName(dir.path() + "/gone/notes.txt");
        EXPECT_EQ(rescue(rig.console, "gone/notes.txt", "text"), expected) << c.what;
        EXPECT_EQ(readFile(expected), "text") << c.what;
        EXPECT_EQ(modeOf(folder), 0700u) << c.what;
        // A refused folder must stay empty as well. The check follows links, so in the link case
        // it looks into "mine".
        if (!c.xdgUsed && std::filesystem::exists("state/kovex")) {
            EXPECT_EQ(namesIn("state/kovex"), std::vector<std::string>{}) << c.what;
        }
    }
}

// A small file system mounted on "disk" for the life of the object, and filled.
class FullDisk {
public:
    FullDisk() {
        std::filesystem::create_directory("disk");
        // Mounting can fail even for root, for instance in a container; the flag then lets the
        // test skip and the destructor leave "disk" alone.
        mounted = mount("kxfull", "disk", "tmpfs", 0, "size=16k") == 0;
        if (!mounted) return;
        std::ofstream filler("disk/filler", std::ios::binary);
        std::string block(4096, 'x');
        // Flushing after each block makes a lack of room show at once in the stream's state, which
        // ends the loop. At most four blocks of 4096 bytes fit in 16k.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    ~FullDisk() {
        // Detaching works even while something in the mount is still open.
        if (mounted) umount2("disk", MNT_DETACH);
    }
    bool mounted = false;
};

TEST(RescueCopy, GoesToTheStateFolderFromAFullDisk) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    TempDir dir;
    ScopedVariable keepState("XDG_STATE_HOME");
    setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
    // Declared after the temporary folder, so it is unmounted before that folder is cleaned up.
    FullDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "no tmpfs to fill";
    Rig rig;
    const std::string expected = dir.path() + "/state/kovex/" + stateName(dir.path() + "/disk/notes.txt");
    // The expected name comes from opening the copy, before the 8192 bytes are written, so the
    // full disk must be noticed at opening.
    EXPECT_EQ(rescue(rig.console, "disk/notes.txt", std::string(8192, 't')), expected);
    EXPECT_EQ(std::filesystem::file_size(expected), 8192u);
    // The attempt on the full disk must not leave an empty or partial copy behind.
    EXPECT_EQ(namesIn("disk"), std::vector<std::string>{"filler"});
}

// The first write fails with `error`: the copy beside the file.
struct FirstWriteFails {
    static ssize_t write(int fd, const void* bytes, std::size_t count) {
        if (std::exchange(pending, false)) {
            errno = error;
            return -1;
        }
        return ::write(fd, bytes, count);
    }
    static inline bool pending = false;
    static inline int error = 0;
};

// A copy that fails beside its file for want of room or through the disk is
// written again in the state folder, the partial one removed; any other
// failure is reported as it is.
TEST(RescueCopy, ACopyThatFailsBesideForRoomOrTheDiskGoesToTheStateFolder) {
    const struct {
        int error;
        bool moved;
    } cases[] = {{ENOSPC, true}, {EDQUOT, true}, {EIO, true}, {EFBIG, true}, {EPERM, false}};
    for (const auto& c : cases) {
        TempDir dir;
        ScopedVariable keepState("XDG_STATE_HOME");
        setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
        std::filesystem::create_directory("state");
        const FileSystemCalls saved = fileSystemCalls();
        fileSystemCalls().write = FirstWriteFails::write;
        FirstWriteFails::pending = true;
        FirstWriteFails::error = c.error;
        Rig rig;
        const std::string kept = dir.path() + "/state/kovex/" + stateName(dir.path() + "/notes.txt");
        if (c.moved) {
            EXPECT_EQ(rescue(rig.console, "notes.txt", "text"), kept) << c.error;
            EXPECT_EQ(readFile(kept), "text") << c.error;
        } else {
            EXPECT_EQ(errorCode([&] { rescue(rig.console, "notes.txt", "text"); }), 75) << c.error;
            EXPECT_FALSE(std::filesystem::exists(kept)) << c.error;
        }
        fileSystemCalls() = saved;
        EXPECT_EQ(namesIn(), std::vector<std::string>{"state"}) << c.error << ": no partial copy beside";
    }
}

TEST(RescueCopy, AnAbandonedCopyIsRemoved) {
    TempDir dir;
    Rig rig;
    rig.console.openRescue("notes.txt", 3);
    rig.console.writeText(3, "part");
    // Nothing was closed before this, so the copy is still unfinished and must be deleted, not
    // just closed.
    rig.console.abandonFiles();
    EXPECT_EQ(namesIn(), std::vector<std::string>{});
}

TEST(FileStamp, ChangesWhenAnotherProgramWritesTheFile) {
    TempDir dir;
    Rig rig;
    EXPECT_FALSE(rig.console.fileStamp("notes.txt").exists);
    // The spelling on disk differs in case from the one asked for, so the stamp must find the file
    // regardless of case.
    writeFile("Notes.TXT", "one");
    FileStamp loaded = rig.console.fileStamp("notes.txt");
    EXPECT_TRUE(loaded.exists);
    EXPECT_EQ(loaded.size, 3u);
    EXPECT_EQ(rig.console.fileStamp("NOTES.txt"), loaded);
    writeFile("Notes.TXT", "two");  // same size, new time
    EXPECT_NE(rig.console.fileStamp("notes.txt"), loaded);
    // The console's own save changes the stamp too: a file with one link is replaced by a new one,
    // hence the new inode. A caller must take a fresh stamp after saving.
    rig.console.openOutput("notes.txt", 1);
    rig.console.closeAllFiles();
    EXPECT_NE(rig.console.fileStamp("notes.txt").inode, loaded.inode);
}

}  // namespace
}  // namespace kx::test
