// The one rule for an entry another user may have planted, on real files:
// the parent folder is world-writable, sticky or not, and the entry's owner
// is neither the user, nor root, nor the folder's owner. What a program runs
// or trusts is judged on its whole resolved path, the folders above a
// relative start included.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/planted.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
constexpr uid_t OTHER = 4321;

void make(const fs::path& path, uid_t owner) {
    fs::create_directories(path.parent_path());
    writeFile(path.string(), "#!/bin/sh\n");
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
}

TEST(PlantedEntries, AreJudgedOnTheWholePath) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    TempDir dir;
    fs::create_directories("sticky");
    fs::create_directories("open");
    fs::create_directories("own");
    ::chmod("sticky", 01777);
    ::chmod("open", 0777);
    fs::create_directories("sticky/theirs");
    ::chown("sticky/theirs", OTHER, OTHER);
    make("sticky/frmkx.tbc", OTHER);
    make("sticky/kwkkx.tbc", 0);
    make("open/frmkx.tbc", OTHER);
    make("own/frmkx.tbc", OTHER);
    make("sticky/theirs/frmkx.tbc", OTHER);
    fs::create_symlink(fs::absolute("sticky/kwkkx.tbc"), "sticky/rootlink.tbc");
    fs::create_symlink(fs::absolute("sticky/kwkkx.tbc"), "sticky/theirlink.tbc");
    ASSERT_EQ(::lchown("sticky/theirlink.tbc", OTHER, OTHER), 0);
    fs::create_symlink(fs::absolute("sticky/theirs/frmkx.tbc"), "own/deep.tbc");
    struct Case {
        const char* path;
        bool planted;
    };
    const Case cases[] = {
        {"sticky/frmkx.tbc", true},
        {"sticky/kwkkx.tbc", false},
        {"open/frmkx.tbc", true},
        {"own/frmkx.tbc", false},
        {"sticky/theirs/frmkx.tbc", true},
        {"sticky/rootlink.tbc", false},
        {"sticky/theirlink.tbc", true},
        {"own/deep.tbc", true},
        {"sticky/missing.tbc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plantedOnPath(c.path), c.planted) << c.path;
        EXPECT_EQ(plantedOnPath(dir.path() + "/" + c.path), c.planted) << c.path << " as an absolute path";
    }
    fs::current_path("sticky/theirs");
    EXPECT_TRUE(plantedOnPath("frmkx.tbc")) << "the folders above the current one count";
    fs::current_path(dir.path());
}

}  // namespace
}  // namespace kx::test
