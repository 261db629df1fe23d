// Files the layer refuses with 75 at once, writing nothing: what is not a
// regular file, and what another user may have planted in a world-writable
// folder (the kernel's protected-symlinks and protected-regular rules,
// applied by the program itself, for root too). A file that steers a program
// is refused for any such entry on its whole path, and a rescue copy never
// follows a planted link. The analyses' texts are read by the same rule.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <optional>

#include "files/text_files.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// Plants files, links, folders and devices with chosen owners and modes in a temporary folder,
// then checks which ways of opening them are refused, in what words and with what left on disk.
// One table drives a plain read, a trusted read, an analysis text read, a write and, where asked,
// a rescue copy; a second test repeats the write under file-system flags. Reads come before the
// write, since an allowed write replaces the bytes they expect. Both tests need root, to give
// files away and to set flags, and skip without it.
constexpr uid_t OTHER_USER = 4321;
const std::string OLD = "old\r\n";

// Returns 0 when the file opens. The Rig is new for each call, so number 1 is free whatever an
// earlier probe did.
int readCode(const std::string& name) {
    Rig rig;
    return errorCode([&] { rig.console.openInput(name, 1); });
}

// In the table below this refuses whatever readCode() refuses, and also files that a plain read
// accepts but whose path includes something of another user's.
int trustedReadCode(const std::string& name) {
    Rig rig;
    return errorCode([&] { rig.console.openTrustedInput(name, 1); });
}

// The rescue copy for `name`, which must not go where a planted link points.
std::string rescueName(const std::string& name) {
    // No text is written: closeRescue() returns the name of the copy, and only its place matters
    // here.
    Rig rig;
    rig.console.openRescue(name, 3);
    return rig.console.closeRescue(3);
}

int writeCode(const std::string& name) {
    Rig rig;
    // Opening, writing and closing share one guard, so a refusal at any of the three steps gives
    // the code and the later steps are not run.
    return errorCode([&] {
        rig.console.openOutput(name, 1);
        rig.console.writeText(1, "new");
        rig.console.closeAllFiles();
    });
}

// The plain words of a refused read, trusted read and write: each names a file.
std::vector<Text> refusalWords(const std::string& name) {
    std::vector<Text> words;
    auto keep = [&](const std::function<void(Rig&)>& call) {
        Rig rig;
        try {
            call(rig);
        } catch (const RunError& error) {
            // An allowed call adds nothing and other errors are dropped, so the list has between
            // none and three entries.
            if (error.code == ACCESS_DENIED) words.push_back(error.words);
        }
    };
    keep([&](Rig& rig) { rig.console.openInput(name, 1); });
    keep([&](Rig& rig) { rig.console.openTrustedInput(name, 1); });
    keep([&](Rig& rig) {
        // Where writing is allowed this replaces the file with an empty one, so the case loop
        // calls it after the reads and checks contents only where the write is refused.
        rig.console.openOutput(name, 1);
        rig.console.closeAllFiles();
    });
    return words;
}

// A sticky world-writable folder "shared" owned by root, like /tmp.
void makeSharedFolder() {
    std::filesystem::create_directory("shared");
    // Set explicitly because the umask would take the write bits from a newly made folder.
    ASSERT_EQ(chmod("shared", 01777), 0);
}

void plantLink(const std::string& target, const std::string& link, uid_t owner) {
    std::filesystem::create_symlink(target, link);
    // lchown() changes the link itself; chown() would follow it and give away the target.
    ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
}

// XDG_STATE_HOME set for the life of the object.
class ScopedState {
public:
    explicit ScopedState(const std::string& folder) {
        // An unset variable stays apart from an empty one, so the destructor can unset it again
        // rather than leave it empty.
        if (const char* was = std::getenv("XDG_STATE_HOME")) was_ = was;
        setenv("XDG_STATE_HOME", folder.c_str(), 1);
    }
    ~ScopedState() {
        if (was_) setenv("XDG_STATE_HOME", was_->c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
    }

private:
    std::optional<std::string> was_;
};

// One planted situation and its expected outcome, where a code of 0 means the access is allowed.
// `plant` runs inside the fresh temporary folder, so its relative names and `name` start there.
struct Case {
    const char* what;
    std::function<void()> plant;
    std::string name;
    int readExpected;
    int writeExpected;
    int trustedExpected;
    const char* reason;        // in the plain words of each refusal
    bool rescueAside = false;  // its rescue copy must go to the state folder
    std::string textRefusal{};  // how a text of this name is refused, empty where it is read
};

const char* const NOT_REGULAR = "not a regular file";
const char* const PLANTED = "owned by uid 4321 in a folder others may write";
// $DIR stands for the temporary folder, whose path is known only at run time; the case loop fills
// it in.
const char* const UNTRUSTED_FILE = "owned by uid 4321, not by you or root; to trust it, add $DIR/theirs to KX_TRUSTED_FOLDERS";

// "theirs/Kx.Set" in "theirs", both another user's.
void theirFolder() {
    // This folder is not made writable for everyone, so plain reads and writes of the file pass
    // and only the trusted read objects to the owner.
    std::filesystem::create_directory("theirs");
    writeFile("theirs/Kx.Set", OLD);
    ASSERT_EQ(chown("theirs", OTHER_USER, OTHER_USER), 0);
    ASSERT_EQ(chown("theirs/Kx.Set", OTHER_USER, OTHER_USER), 0);
}

// Why the analyses cannot read the text `name`; empty when they read it.
std::string textRefusal(const std::string& name) {
    DiskTextFiles texts;
    try {
        std::unique_ptr<TextInput> text = texts.openText(name);
        Text bytes;
        // OLD has 5 bytes, so a limit of 100 takes the whole text and would also show surplus
        // bytes.
        text->takeUntil(bytes, 100, {});
        text->check();
        // An empty result means both that the text opened and that it held the expected bytes;
        // reading the wrong file gives a reason of its own.
        return bytes == OLD ? "" : "read other bytes";
    } catch (const ReadFailure& failure) {
        return failure.reason;
    }
}

TEST(RefusedFiles, AreRefusedAtOnceAndNothingIsWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    const std::vector<Case> cases = {
        {"a FIFO", [] { ASSERT_EQ(mkfifo("pipe", 0666), 0); }, "pipe", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, NOT_REGULAR, true, "not a regular file"},
        {"a FIFO through a link", [] {
             // The link itself is harmless, so the refusal must come from what it leads to.
             // Opening a FIFO for reading normally waits for a writer, and a check made only after
             // such an open would hang.
             ASSERT_EQ(mkfifo("pipe", 0666), 0);
             std::filesystem::create_symlink("pipe", "to-pipe");
         }, "to-pipe", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, NOT_REGULAR, true, "not a regular file"},
        {"a folder", [] { std::filesystem::create_directory("folder"); }, "folder", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, "is a folder", false, "is a folder"},
        {"a device", [] {}, "/dev/null", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, NOT_REGULAR, true, "not a regular file"},
        {"a link another user planted", [] {
             makeSharedFolder();
             // The link's owner, 4321, is neither the running user nor the folder's owner, both 0.
             // That is enough to refuse it, though its target is one's own file. The target is
             // relative to the link's folder, hence the "../".
             plantLink("../victim.txt", "shared/notes.txt", OTHER_USER);
         }, "shared/notes.txt", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, PLANTED, true, "reached through a link another user may have planted, not read"},
        {"a planted link at the second hop", [] {
             makeSharedFolder();
             plantLink("../victim.txt", "shared/hop.txt", OTHER_USER);
             // The first link is one's own and passes, so every further hop has to be checked as
             // well.
             std::filesystem::create_symlink("shared/hop.txt", "mine.txt");
         }, "mine.txt", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, PLANTED, true, "reached through a link another user may have planted, not read"},
        {"a planted link to a folder on the way", [] {
             makeSharedFolder();
             std::filesystem::create_directory("real");
             writeFile("real/victim.txt", OLD);
             // The planted link is a folder in the middle of the path, and the file at the end is
             // one's own. A check of the last name alone would miss it.
             plantLink("../real", "shared/folder", OTHER_USER);
             std::filesystem::create_symlink("shared/folder/victim.txt", "mine.txt");
         }, "mine.txt", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, PLANTED, true, "reached through a link another user may have planted, not read"},
        {"a planted link to a file that does not exist yet", [] {
             makeSharedFolder();
             // The target is missing, so the refusal must come before the file is created; the
             // loop checks that new.txt never appears.
             plantLink("../new.txt", "shared/notes.txt", OTHER_USER);
         }, "shared/notes.txt", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, PLANTED, true, "reached through a link another user may have planted, not read"},
        {"a file another user planted, which may be read", [] {
             makeSharedFolder();
             writeFile("shared/notes.txt", OLD);
             ASSERT_EQ(chown("shared/notes.txt", OTHER_USER, OTHER_USER), 0);
         }, "shared/notes.txt", 0, ACCESS_DENIED, ACCESS_DENIED, PLANTED},
        {"a link of the folder's owner", [] {
             makeSharedFolder();
             // Owned by the folder's owner, who is also the running user, so the link is followed
             // to victim.txt.
             plantLink("../victim.txt", "shared/notes.txt", 0);
         }, "shared/notes.txt", 0, 0, 0, ""},
        {"links of one's own through folders and files", [] {
             std::filesystem::create_directory("real");
             writeFile("real/victim.txt", OLD);
             std::filesystem::create_symlink("real", "folder");
             // Going through "folder" leads into "real", whose ".." is the temporary folder again,
             // and the second "folder" then reaches real/victim.txt. Walking the path has to
             // resolve ".." from where the link led.
             std::filesystem::create_symlink("folder/../folder/victim.txt", "mine.txt");
         }, "mine.txt", 0, 0, 0, ""},
        {"a link in a world-writable folder that is not sticky", [] {
             std::filesystem::create_directory("open");
             // The kernel's own rule for links covers only sticky folders; here the link is
             // refused without the sticky bit too.
             ASSERT_EQ(chmod("open", 0777), 0);
             plantLink("../victim.txt", "open/notes.txt", OTHER_USER);
         }, "open/notes.txt", ACCESS_DENIED, ACCESS_DENIED, ACCESS_DENIED, PLANTED, true, "reached through a link another user may have planted, not read"},
        {"a file of another user's in that user's folder in a shared one", [] {
             makeSharedFolder();
             std::filesystem::create_directory("shared/theirs");
             writeFile("shared/theirs/Kx.Set", OLD);
             // The file is not directly in the shared folder, so plain access passes. The trusted
             // read looks at the whole path and finds "theirs", an entry of user 4321 in a folder
             // others may write.
             ASSERT_EQ(chown("shared/theirs", OTHER_USER, OTHER_USER), 0);
             ASSERT_EQ(chown("shared/theirs/Kx.Set", OTHER_USER, OTHER_USER), 0);
         }, "shared/theirs/Kx.Set", 0, 0, ACCESS_DENIED, PLANTED},
        {"a file of one's own below another user's folder in a shared one", [] {
             makeSharedFolder();
             std::filesystem::create_directories("shared/theirs/mine");
             writeFile("shared/theirs/mine/Kx.Set", OLD);
             // Only the folder two levels above the file changes hands, and that alone makes the
             // trusted read fail.
             ASSERT_EQ(chown("shared/theirs", OTHER_USER, OTHER_USER), 0);
         }, "shared/theirs/mine/Kx.Set", 0, 0, ACCESS_DENIED, PLANTED},
        {"a file in another user's folder that is not in a shared one", theirFolder, "theirs/Kx.Set", 0, 0, ACCESS_DENIED,
         UNTRUSTED_FILE},
        {"a file of one's own in another user's folder", [] {
             std::filesystem::create_directory("theirs");
             writeFile("theirs/Kx.Set", OLD);
             // The file stays one's own, but the owner of its folder could replace it, so the
             // refusal names the folder instead of the file.
             ASSERT_EQ(chown("theirs", OTHER_USER, OTHER_USER), 0);
         }, "theirs/Kx.Set", 0, 0, ACCESS_DENIED, "in $DIR/theirs, a folder owned by uid 4321, not by you or root; "
                                                  "to trust it, add $DIR/theirs to KX_TRUSTED_FOLDERS"},
        {"another user's file in a folder trusted by another of its names", [] {
             theirFolder();
             // The folder must exist for "elsewhere/.." to resolve. The list then names "theirs"
             // by a roundabout path, so folders are matched by what they are and not by spelling,
             // and the relative entry before it does not spoil the list.
             std::filesystem::create_directory("elsewhere");
             ::setenv("KX_TRUSTED_FOLDERS", ("relative:" + std::filesystem::current_path().string() + "/elsewhere/../theirs").c_str(), 1);
         }, "theirs/Kx.Set", 0, 0, 0, ""},
        {"another user's file below a trusted folder", [] {
             // Trust covers the files directly in a listed folder and does not pass down to its
             // subfolders.
             theirFolder();
             ::setenv("KX_TRUSTED_FOLDERS", std::filesystem::current_path().c_str(), 1);
         }, "theirs/Kx.Set", 0, 0, ACCESS_DENIED, UNTRUSTED_FILE},
        {"another user's file in a folder trusted by a relative name", [] {
             // The name would lead to the right folder from here, but a relative entry is not
             // honoured, since its meaning would change with the current folder.
             theirFolder();
             ::setenv("KX_TRUSTED_FOLDERS", "theirs", 1);
         }, "theirs/Kx.Set", 0, 0, ACCESS_DENIED, UNTRUSTED_FILE},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ScopedState state(dir.path() + "/state");
        // Some plants set this variable directly; the guard starts each case without it and keeps
        // their value from reaching the next one.
        ScopedEnv trusted("KX_TRUSTED_FOLDERS", nullptr);
        writeFile("victim.txt", OLD);
        c.plant();
        EXPECT_EQ(readCode(c.name), c.readExpected) << c.what;
        EXPECT_EQ(trustedReadCode(c.name), c.trustedExpected) << c.what;
        // Must run before writeCode(), because it compares the bytes with OLD and an allowed write
        // leaves "new" there.
        EXPECT_EQ(textRefusal(c.name), c.textRefusal) << c.what;
        EXPECT_EQ(writeCode(c.name), c.writeExpected) << c.what;
        std::string reason = c.reason;
        // Repeats until none is left, since the words for one's own file in another user's folder
        // contain $DIR twice.
        for (std::size_t at; (at = reason.find("$DIR")) != std::string::npos;) reason.replace(at, 4, dir.path());
        for (const Text& words : refusalWords(c.name)) EXPECT_EQ(words, c.name + ": " + reason) << c.what;
        if (c.writeExpected != 0) {
            EXPECT_EQ(readFile("victim.txt"), OLD) << c.what;
            EXPECT_FALSE(std::filesystem::exists("new.txt")) << c.what;
        }
        if (c.rescueAside) {
            // The copy must land in the state folder, and the checks below make sure none was left
            // beside the given name or beside a file that a link points to.
            EXPECT_TRUE(rescueName(c.name).starts_with(dir.path() + "/state/kovex/")) << c.what;
            EXPECT_FALSE(std::filesystem::exists(c.name + ".save")) << c.what;
            EXPECT_FALSE(std::filesystem::exists("victim.txt.save")) << c.what;
            EXPECT_FALSE(std::filesystem::exists("new.txt.save")) << c.what;
            EXPECT_FALSE(std::filesystem::exists("real/victim.txt.save")) << c.what;
        }
    }
}

// Sets or clears chattr's flags on a path; false where the file system keeps none.
bool setFlags(const char* path, int flags) {
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // This call replaces the whole set of flags, so passing 0 clears them.
    bool set = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return set;
}

// An append-only folder can never lose a temporary: an existing file is
// rewritten in place behind a rescue copy in the state folder, and a new one
// is refused before anything is made. An append-only or immutable file is
// refused.
TEST(RefusedFiles, FoldersThatOnlyGrowAndFilesThatCannotChange) {
    if (geteuid() != 0) GTEST_SKIP() << "setting the flags needs root";
    struct FlagCase {
        const char* what;
        const char* flagged;  // "." or "doc.txt"
        int flags;
        std::string name;
        int code;
        // What doc.txt holds afterwards, also in the case that writes to fresh.txt.
        std::string onDisk;
    };
    const FlagCase cases[] = {
        {"an existing file in an append-only folder", ".", FS_APPEND_FL, "doc.txt", 0, "new"},
        {"a new file in an append-only folder", ".", FS_APPEND_FL, "fresh.txt", ACCESS_DENIED, OLD},
        {"an append-only file", "doc.txt", FS_APPEND_FL, "doc.txt", ACCESS_DENIED, OLD},
        {"an immutable file", "doc.txt", FS_IMMUTABLE_FL, "doc.txt", ACCESS_DENIED, OLD},
    };
    for (const FlagCase& c : cases) {
        TempDir state;
        ScopedState keep(state.path());
        // Created after the state folder so that "." and doc.txt refer to this one. The two are
        // kept apart because the state folder must stay writable while this one is flagged.
        TempDir dir;
        writeFile("doc.txt", OLD);
        if (!setFlags(c.flagged, c.flags)) GTEST_SKIP() << "no flags on this file system";
        int code = writeCode(c.name);
        // Cleared before any check and before the folder is removed, because nothing can be
        // deleted from an append-only folder.
        setFlags(c.flagged, 0);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(readFile("doc.txt"), c.onDisk) << c.what;
        EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"}) << c.what;
        if (std::filesystem::exists(state.path() + "/kovex")) {
            // The rescue copy guards the file only while it is rewritten in place, so none may
            // remain once the write has ended.
            EXPECT_EQ(namesIn(state.path() + "/kovex"), std::vector<std::string>{}) << c.what;
        }
    }
}

}  // namespace
}  // namespace kx::test
