// Deleting files by name and by wildcard pattern.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "files/names.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// Checks the wildcard matcher on plain strings, then deleteFiles on a real directory tree.
// DeleteFiles builds the same tree afresh for each test, and the parameterised fixtures add a
// table of names to it. Those tests compare the whole remaining listing, so a file removed by
// mistake fails them just as one wrongly left behind does.
struct WildcardCase {
    std::string pattern;
    std::string name;
    bool matches;
};

class Wildcards : public testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, MatchWithoutRegardToCase) {
    const auto& w = GetParam();
    EXPECT_EQ(matchesWildcards(w.pattern, w.name), w.matches) << w.pattern << " ~ " << w.name;
}

// The pattern must cover the whole name, and a star may match nothing. For "*a" on "banana" the
// star has to stretch past the first two a's, since stopping at either leaves letters over.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Wildcards,
    testing::Values(WildcardCase{"notes.txt", "NOTES.TXT", true}, WildcardCase{"notes.txt", "notes.txt.bak", false},
                    WildcardCase{"*", "anything", true}, WildcardCase{"*.txt", "a.TXT", true},
                    WildcardCase{"*.txt", "a.txt.gz", false}, WildcardCase{"?.txt", "ab.txt", false},
                    WildcardCase{"a?c", "ABC", true}, WildcardCase{"a*b*c", "aXbYbZc", true},
                    WildcardCase{"a*b*c", "aXbYbZ", false}, WildcardCase{"*a", "banana", true},
                    WildcardCase{"**x", "x", true}, WildcardCase{"?", "", false}, WildcardCase{"", "", true}));

// A directory of ordinary files, a hidden one, a directory whose name looks
// like a file, and a sub-directory with a file of its own.
class DeleteFiles : public testing::Test {
protected:
    // The directories come first because sub/x.txt is written into one of them.
    void SetUp() override {
        std::filesystem::create_directory("d.txt");
        std::filesystem::create_directory("sub");
        for (const char* name : {"a.txt", "B.TXT", "c.dat", ".hidden.txt", "sub/x.txt"}) writeFile(name, "x");
    }
    // Declared before rig_, so the console is built when the temporary directory is already
    // current, and is destroyed before it.
    TempDir dir_;
    Rig rig_;
};

struct DeleteCase {
    std::string name;
    std::vector<std::string> leftHere;  // names left in the current directory
    // Whether sub/x.txt is gone; sub itself stays in every case.
    bool subEmptied;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base.
class DeleteMatches : public DeleteFiles, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteMatches, RemoveOrdinaryMatchingFilesOnly) {
    const auto& d = GetParam();
    rig_.console.deleteFiles(d.name);
    EXPECT_EQ(namesIn(), d.leftHere) << d.name;
    EXPECT_EQ(namesIn("sub").empty(), d.subEmptied) << d.name;
}

// In byte order, as namesIn() sorts: '.' before capitals before small letters. The vectors are
// compared element by element, so another order would fail.
const std::vector<std::string> ALL = {".hidden.txt", "B.TXT", "a.txt", "c.dat", "d.txt", "sub"};
const std::vector<std::string> NO_TEXTS = {".hidden.txt", "c.dat", "d.txt", "sub"};
const std::vector<std::string> DIRS_AND_HIDDEN = {".hidden.txt", "d.txt", "sub"};

// A bare "C:" or a trailing separator of either kind acts like "*" in that place. d.txt survives
// "*.txt" because it is a directory.
INSTANTIATE_TEST_SUITE_P(Names, DeleteMatches,
                         testing::Values(DeleteCase{"A.TXT", {".hidden.txt", "B.TXT", "c.dat", "d.txt", "sub"}, false},
                                         DeleteCase{"*.txt", NO_TEXTS, false}, DeleteCase{"?.TxT", NO_TEXTS, false},
                                         DeleteCase{"*", DIRS_AND_HIDDEN, false},
                                         DeleteCase{"C:", DIRS_AND_HIDDEN, false}, DeleteCase{"sub/", ALL, true},
                                         DeleteCase{"sub\\", ALL, true},
                                         DeleteCase{"sub/X.*", ALL, true}));

struct DeleteErrorCase {
    std::string name;
    int code;
};

class DeleteErrors : public DeleteFiles, public testing::WithParamInterface<DeleteErrorCase> {};

TEST_P(DeleteErrors, StopAndDeleteNothing) {
    EXPECT_EQ(errorCode([&] { rig_.console.deleteFiles(GetParam().name); }), GetParam().code) << GetParam().name;
    EXPECT_EQ(namesIn(), ALL);
}

INSTANTIATE_TEST_SUITE_P(Names, DeleteErrors,
                         testing::Values(DeleteErrorCase{"", ILLEGAL_FUNCTION_CALL},
                                         DeleteErrorCase{"missing.txt", FILE_NOT_FOUND},
                                         DeleteErrorCase{"*.none", FILE_NOT_FOUND},
                                         DeleteErrorCase{"d.txt", FILE_NOT_FOUND},
                                         DeleteErrorCase{".hidden.txt", FILE_NOT_FOUND},
                                         DeleteErrorCase{"nodir/*", PATH_NOT_FOUND},
                                         DeleteErrorCase{"SUB/*", PATH_NOT_FOUND},
                                         DeleteErrorCase{"a.txt/x", PATH_NOT_FOUND}));

TEST_F(DeleteFiles, ReadOnlyFileIsRefused) {
    // POSIX lets a read-only file be unlinked when its directory is writable, so the refusal has
    // to come from a check of the file's own mode.
    chmod("c.dat", 0444);
    EXPECT_EQ(errorCode([&] { rig_.console.deleteFiles("C.DAT"); }), ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::exists("c.dat"));
}

// A file whose own name holds a wildcard or ends in ':' is deleted alone,
// never together with its neighbours.
TEST_F(DeleteFiles, NameOfAnExistingFileMeansThatFileAlone) {
    writeFile("*", "star");
    writeFile("a:", "colon");
    // Taken as a pattern, "*" would remove a.txt, B.TXT and c.dat as well. "A:" finds "a:" without
    // regard to case before it can mean a drive, which leaves just the names from SetUp().
    rig_.console.deleteFiles("*");
    rig_.console.deleteFiles("A:");
    EXPECT_EQ(namesIn(), ALL);
}

}  // namespace
}  // namespace kx::test
