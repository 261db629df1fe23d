// The one table of reasons in words: a system error number as the text
// readers and writers say it, and an error code as the plain-words line does.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "console/error_words.h"

namespace kx {
namespace {

TEST(ErrorWords, SayASystemErrorAndAnErrorCode) {
    const struct {
        int osError;
        const char* words;
    } system[] = {
        {ENOENT, "not found"},   {ENOTDIR, "not found"},        {EACCES, "permission denied"},
        {EISDIR, "is a folder"}, {ENOSPC, "the disk is full"}, {EFBIG, "the file-size limit"},
        {EIO, std::strerror(EIO)},
    };
    for (const auto& c : system) EXPECT_EQ(systemErrorWords(c.osError), c.words) << c.osError;

    // A failed file operation: the system's words where they say more than the code.
    EXPECT_EQ(systemErrorReason(EISDIR, ACCESS_DENIED), "is a folder");
    EXPECT_EQ(systemErrorReason(ENOENT, PATH_NOT_FOUND), "folder not found") << "the code tells the folder";
    EXPECT_EQ(systemErrorReason(ELOOP, PATH_NOT_FOUND), "too many links") << "a link that leads to itself";
    EXPECT_EQ(systemErrorReason(EIO, DISK_MEDIA_ERROR), "disk error");
    // The reason alone, for a module's "NOT written (...)".
    EXPECT_EQ(fileErrorReason(RunError{ACCESS_DENIED, 1, {}, "out: a: is a folder"}), "is a folder");
    EXPECT_EQ(fileErrorReason(RunError{DISK_FULL, 1}), "the disk is full");
    EXPECT_EQ(plantedReason(2002), "owned by uid 2002 in a folder others may write");

    EXPECT_EQ(fileErrorWords("notes.txt", FILE_NOT_FOUND), "notes.txt: file not found");
    EXPECT_EQ(plainErrorWords(RunError{DISK_FULL, 1}), "error 61: the disk is full");
    EXPECT_EQ(errorReason(1234), "error") << "a code without words";
}

}  // namespace
}  // namespace kx
