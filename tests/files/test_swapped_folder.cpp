// A save works on the folder it checked, whatever happens to the path: a
// folder on the way renamed away and replaced by a link between the check
// and the rename (what a racing user who may rename it does) cannot send
// the new text, or a temporary, into the folder the link names.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/system_calls.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Swaps "shared/sub" for a link to "elsewhere" once, just before the call
// it replaces goes on as the system's own.
struct Swap {
    static void now() {
        if (std::exchange(pending, false)) {
            fs::rename("shared/sub", "shared/moved");
            fs::create_directory_symlink("../elsewhere", "shared/sub");
        }
    }
    static int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
        now();
        return ::renameat(fromFolder, from, toFolder, to);
    }
    static int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
        now();
        return ::linkat(fromFolder, from, toFolder, to, flags);
    }
    static int namedOnly(int folder, const char* path, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        now();
        return ::openat(folder, path, flags, mode);
    }
    static inline bool pending = false;
};

TEST(SwappedFolder, TheSaveStaysInTheFolderItChecked) {
    struct Case {
        const char* what;
        void (*hook)(FileSystemCalls&);
    };
    const Case cases[] = {
        {"swapped before the rename", [](FileSystemCalls& c) { c.renameat = Swap::renameat; }},
        {"swapped before the unnamed temporary is linked", [](FileSystemCalls& c) { c.linkat = Swap::linkat; }},
        {"swapped before a named temporary is made", [](FileSystemCalls& c) { c.openat = Swap::namedOnly; }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directories("shared/sub");
        fs::create_directory("elsewhere");
        writeFile("shared/sub/notes.txt", "old\r\n");
        writeFile("elsewhere/notes.txt", "not to be touched\r\n");
        const FileSystemCalls saved = fileSystemCalls();
        {
            Rig rig;
            Swap::pending = true;
            c.hook(fileSystemCalls());
            rig.console.openOutput("shared/sub/notes.txt", 1);
            rig.console.writeText(1, "new");
            rig.console.writeLineEnd(1);
            EXPECT_EQ(errorCode([&] { rig.console.closeAllFiles(); }), 0) << c.what;
            fileSystemCalls() = saved;
        }
        EXPECT_FALSE(Swap::pending) << c.what << ": the swap was made";
        EXPECT_EQ(readFile("elsewhere/notes.txt"), "not to be touched\r\n") << c.what;
        EXPECT_EQ(namesIn("elsewhere"), std::vector<std::string>{"notes.txt"}) << c.what;
        EXPECT_EQ(readFile("shared/moved/notes.txt"), "new\r\n") << c.what;
        EXPECT_EQ(namesIn("shared/moved"), std::vector<std::string>{"notes.txt"}) << c.what;
    }
}

}  // namespace
}  // namespace kx::test
