// Walks from a held folder give what the whole walk gives, for every kind of
// entry and path, and see a folder put in the place of the one held.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/path_walk.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Inode numbers show that both walks reached the same entries, not merely entries of the same
// name.
void expectSameWalk(const WalkedPath& held, const WalkedPath& whole, const std::string& path) {
    EXPECT_EQ(held.error, whole.error) << path;
    // Failed walks are compared by their error alone; the other fields are looked at only after a
    // success.
    if (whole.error != 0) return;
    EXPECT_EQ(held.path, whole.path) << path;
    EXPECT_EQ(held.name, whole.name) << path;
    EXPECT_EQ(held.folderInfo.st_ino, whole.folderInfo.st_ino) << path;
    // Must stop here on a difference, since `held.existing` is dereferenced below. ASSERT leaves
    // only this helper, so the caller goes on with its next path.
    ASSERT_EQ(held.existing.has_value(), whole.existing.has_value()) << path;
    if (whole.existing) {
        EXPECT_EQ(held.existing->st_ino, whole.existing->st_ino) << path;
    }
    // Equal sizes keep the index into `held.links` in range.
    ASSERT_EQ(held.links.size(), whole.links.size()) << path;
    for (std::size_t i = 0; i < whole.links.size(); ++i) EXPECT_EQ(held.links[i].entry.st_ino, whole.links[i].entry.st_ino) << path;
}

TEST(FolderWalks, GiveWhatTheWholeWalkGives) {
    TempDir dir;
    fs::create_directories("d/sub");
    writeFile("d/a.txt", "a");
    writeFile("d/sub/b.txt", "b");
    writeFile("top.txt", "t");
    fs::create_symlink("a.txt", "d/to-a");
    fs::create_symlink("d", "linked");
    fs::create_symlink(fs::absolute("d"), "abs-linked");
    ::mkfifo("d/fifo", 0600);
    // Covers steps down, "." and "..", trailing slashes, relative and absolute links, and paths
    // that fail on the way: "nothere/a.txt" lacks its folder and "top.txt/a.txt" goes through a
    // file.
    const std::string cases[] = {
        "d/a.txt",          "d/missing.txt", "d/sub",           "d/sub/",        "d/to-a",
        "d/fifo",           "d/./a.txt",     "d/sub/../a.txt",  "./d/a.txt", "d/sub/./", "d/.",           "d/..",
        "linked/a.txt",     "linked/sub/b.txt", "abs-linked/sub/b.txt", "nothere/a.txt", "top.txt",
        "top.txt/a.txt",    (fs::absolute("d") / "a.txt").string(), "/etc/hostname",
    };
    FolderWalks walks;
    for (int round = 0; round < 2; ++round)  // the second round from the folders held
        for (const std::string& path : cases) expectSameWalk(walks.walkPath(path), walkPath(path), path);
}

TEST(FolderWalks, SeeAFolderPutInThePlaceOfTheOneHeld) {
    TempDir dir;
    fs::create_directories("d");
    writeFile("d/a.txt", "old");
    FolderWalks walks;
    const WalkedPath before = walks.walkPath("d/a.txt");
    ASSERT_EQ(before.error, 0);
    // Renamed rather than removed, so the old a.txt keeps its inode. Otherwise the new file could
    // be given the same number and the last check would fail by chance.
    fs::rename("d", "old-d");
    fs::create_directories("d");
    writeFile("d/a.txt", "new");
    const WalkedPath after = walks.walkPath("d/a.txt");
    ASSERT_EQ(after.error, 0);
    ASSERT_TRUE(after.existing.has_value());
    // A plain walk, which holds no folder from before, names the entry that is there now.
    EXPECT_EQ(after.existing->st_ino, walkPath("d/a.txt").existing->st_ino);
    EXPECT_NE(after.existing->st_ino, before.existing->st_ino);
}

}  // namespace
}  // namespace kx::test
