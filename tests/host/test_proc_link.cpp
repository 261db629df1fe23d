// The path of an open folder from /proc, on real folders: one removed since
// it was opened keeps its path, without the kernel's " (deleted)", so that a
// rescue copy is still named after the file's path.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/path_walk.h"
#include "host/unique_fd.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

TEST(FolderPaths, AreTheFoldersOwnAlsoOnceRemoved) {
    TempDir dir;
    for (const std::string name : {"notes", "notes (deleted)"}) {
        const std::string folder = dir.path() + "/" + name;
        fs::create_directory(folder);
        UniqueFd open(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(open.valid());
        EXPECT_EQ(folderPath(open.get()), folder) << name;
        fs::remove(folder);
        EXPECT_EQ(folderPath(open.get()), folder) << name << ", removed";
    }
}

}  // namespace
}  // namespace kx::test
