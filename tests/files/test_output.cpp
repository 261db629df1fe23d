// Output files: written beside their target and renamed over it on close, so
// a failure at any step leaves the old file byte for byte and no temporary.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "files/file_size_signal.h"
#include "files/system_calls.h"
#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

const std::string OLD_BYTES = "old line 1\r\nold line 2\r\n";

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

void writeLines(Console& c, int number, int count, const std::string& line = "new line") {
    for (int i = 0; i < count; ++i) {
        c.writeText(number, line);
        c.writeLineEnd(number);
    }
}

TEST(AtomicOutput, TargetChangesOnlyWhenClosed) {
    TempDir dir;
    writeFile("doc.txt", OLD_BYTES);
    Rig rig;
    auto& c = rig.console;
    c.openOutput("doc.txt", 5);
    writeLines(c, 5, 2);
    c.writeNumber(5, -3);
    EXPECT_EQ(readFile("doc.txt"), OLD_BYTES);
    c.closeAllFiles();
    EXPECT_EQ(readFile("doc.txt"), "new line\r\nnew line\r\n-3 ");
    EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"});
}

TEST(AtomicOutput, LargeOutputIsWrittenWhole) {
    TempDir dir;
    Rig rig;
    auto& c = rig.console;
    std::string line(200, 'x');
    c.openOutput("big.txt", 1);
    writeLines(c, 1, 5000, line);
    c.closeAllFiles();
    EXPECT_EQ(std::filesystem::file_size("big.txt"), 5000u * 202u);
}

TEST(AtomicOutput, AbandonedOutputLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    writeFile("doc.txt", OLD_BYTES);
    {
        Rig rig;
        rig.console.openOutput("doc.txt", 5);
        rig.console.openOutput("other.txt", 1);
        // 30,000 lines of 8 + 2 bytes are 300,000 bytes, more than is held back in memory, so part
        // of the output has already been written out when it is abandoned.
        writeLines(rig.console, 5, 30000);
        rig.console.abandonFiles();
        EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"});
        // Abandoning must also free the number; otherwise this would fail as already open.
        rig.console.openOutput("doc.txt", 5);
        writeLines(rig.console, 5, 1);
    }  // a console that ends without closing drops its output too
    EXPECT_EQ(readFile("doc.txt"), OLD_BYTES);
    EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"});
}

TEST(AtomicOutput, ErrorStopOfAProgramKeepsTheOldFile) {
    TempDir dir;
    writeFile("doc.txt", OLD_BYTES);
    Rig rig;
    auto outcome = runHeadless(rig, [](Console& c) {
        c.openOutput("doc.txt", 5);
        writeLines(c, 5, 3);
        c.errorStop(61);
    });
    // The rig is still alive during these checks, so it is the error stop that drops the output,
    // not the end of the console.
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    EXPECT_EQ(readFile("doc.txt"), OLD_BYTES);
    EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"});
}

TEST(AtomicOutput, ReplacedFileKeepsItsPermissionBits) {
    TempDir dir;
    writeFile("private.txt", OLD_BYTES);
    // With the umask of 022 a new file gets 0666 less 022, which is 0644. The old file has 0640
    // instead, so a result of 0640 shows that the bits were taken from the file that is replaced.
    chmod("private.txt", 0640);
    mode_t previous = umask(022);
    Rig rig;
    auto& c = rig.console;
    c.openOutput("private.txt", 1);
    c.openOutput("fresh.txt", 2);
    writeLines(c, 1, 1);
    writeLines(c, 2, 1);
    c.closeAllFiles();
    umask(previous);
    EXPECT_EQ(modeOf("private.txt"), 0640u);
    EXPECT_EQ(modeOf("fresh.txt"), 0644u);
}

TEST(AtomicOutput, SymbolicLinkStaysAndItsTargetIsReplaced) {
    TempDir dir;
    std::filesystem::create_directory("real");
    writeFile("real/data.txt", OLD_BYTES);
    std::filesystem::create_symlink("real/data.txt", "Link.txt");
    Rig rig;
    auto& c = rig.console;
    c.openOutput("link.TXT", 1);
    writeLines(c, 1, 1);
    c.closeAllFiles();
    // A rename over the link itself would leave a regular file here, so the link must be followed
    // before anything is replaced.
    EXPECT_TRUE(std::filesystem::is_symlink("Link.txt"));
    EXPECT_EQ(readFile("real/data.txt"), "new line\r\n");
    EXPECT_EQ(namesIn("real"), std::vector<std::string>{"data.txt"});
}

TEST(AtomicOutput, ReadOnlyFileIsNotReplaced) {
    TempDir dir;
    writeFile("locked.txt", OLD_BYTES);
    chmod("locked.txt", 0444);
    Rig rig;
    // Renaming over a file needs write permission for its folder, not for the file, so the system
    // alone would let this pass. The refusal must come on opening, before any text is written, and
    // the test expects it for root as well.
    EXPECT_EQ(errorCode([&] { rig.console.openOutput("locked.txt", 1); }), ACCESS_DENIED);
    EXPECT_EQ(readFile("locked.txt"), OLD_BYTES);
    EXPECT_EQ(namesIn(), std::vector<std::string>{"locked.txt"});
}

// The file may be written though its folder may not: it is rewritten in place.
TEST(AtomicOutput, DirectoryWithoutWritePermissionStillTakesTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    TempDir dir;
    std::filesystem::create_directory("shut");
    writeFile("shut/doc.txt", OLD_BYTES);
    chmod("shut", 0555);
    Rig rig;
    rig.console.openOutput("shut/doc.txt", 1);
    writeLines(rig.console, 1, 1);
    rig.console.closeAllFiles();
    // Write permission is given back so that the folder's content can be removed again after the
    // test.
    chmod("shut", 0755);
    EXPECT_EQ(readFile("shut/doc.txt"), "new line\r\n");
    EXPECT_EQ(namesIn("shut"), std::vector<std::string>{"doc.txt"});
}

// A real write failure, also for root: the file size limit makes write() fail,
// with the programs' handler for the signal that would end the process.
TEST(AtomicOutput, FileSizeLimitFailsTheWrite) {
    TempDir dir;
    writeFile("doc.txt", OLD_BYTES);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct sigaction oldHandler {};
    sigaction(SIGXFSZ, nullptr, &oldHandler);
    // By default SIGXFSZ ends the process. With a handler in place, write() returns with an error
    // that the console can report.
    catchFileSizeSignal();
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. 2000 lines of
    // 102 bytes are 204,000 bytes, about twice this limit of 102,400.
    small.rlim_cur = 100 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    Rig rig;
    auto& c = rig.console;
    c.openOutput("doc.txt", 1);
    int code = errorCode([&] { writeLines(c, 1, 2000, std::string(100, 'x')); });
    // The limit and the handler go back before the first check, since both apply to the whole
    // process, including what the test framework writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &oldHandler, nullptr);
    EXPECT_EQ(code, DISK_FULL);
    EXPECT_EQ(readFile("doc.txt"), OLD_BYTES);
    EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"});
}

// Replaces one system call by a failing one for the life of the object.
class FailingCall {
public:
    enum Which { Write, Fsync, Close, Rename, Link };
    // saved_ copies the whole table before a call in it is replaced, and the destructor puts that
    // copy back. Objects must therefore end in the reverse order of their making, and those alive
    // together share one error number.
    FailingCall(Which which, int osError) : saved_(fileSystemCalls()) {
        error = osError;
        auto& calls = fileSystemCalls();
        if (which == Write) calls.write = [](int, const void*, std::size_t) -> ssize_t { return fail(); };
        if (which == Fsync) calls.fsync = [](int) { return static_cast<int>(fail()); };
        // The descriptor is really closed before the failure is reported; otherwise each use of
        // this case would leak one.
        if (which == Close) calls.close = [](int fd) {
            ::close(fd);
            return static_cast<int>(fail());
        };
        if (which == Rename) calls.renameat = [](int, const char*, int, const char*) { return static_cast<int>(fail()); };
        if (which == Link)
            calls.linkat = [](int, const char*, int, const char*, int) { return static_cast<int>(fail()); };
    }
    ~FailingCall() { fileSystemCalls() = saved_; }

private:
    // Static because the replacement functions capture nothing and so cannot reach the object.
    static inline int error = 0;
    static ssize_t fail() {
        errno = error;
        return -1;
    }
    FileSystemCalls saved_;
};

struct FailureCase {
    const char* what;
    FailingCall::Which which;
    int osError;
    int code;
};

class CommitFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CommitFailures, LeaveTheOldFileAndNoTemporary) {
    const auto& f = GetParam();
    TempDir dir;
    writeFile("kx.set", OLD_BYTES);
    Rig rig;
    auto& c = rig.console;
    c.openOutput("KX.SET", 1);
    writeLines(c, 1, 3);
    int code;
    {
        // The failing call is in place only for the close: opening and writing 30 bytes went
        // through the real calls, and so do the checks below. The write cases thus rely on the
        // lines being held back until the close.
        FailingCall failing(f.which, f.osError);
        code = errorCode([&] { c.closeAllFiles(); });
    }
    EXPECT_EQ(code, f.code) << f.what;
    EXPECT_EQ(readFile("kx.set"), OLD_BYTES) << f.what;
    EXPECT_EQ(namesIn(), std::vector<std::string>{"kx.set"}) << f.what;
    EXPECT_EQ(errorCode([&] { c.writeText(1, "x"); }), BAD_FILE_NUMBER) << "closed after the failure";
}

// The steps of a close can each fail: write, sync, close, rename, and the link that gives an
// unnamed temporary its name. A full disk and a used-up quota give the same code. An error from
// sync or close must stop the replacement too, since the system may report a lost write only
// there.
INSTANTIATE_TEST_SUITE_P(
    Injected, CommitFailures,
    testing::Values(FailureCase{"disk full", FailingCall::Write, ENOSPC, DISK_FULL},
                    FailureCase{"quota", FailingCall::Write, EDQUOT, DISK_FULL},
                    FailureCase{"write-protected", FailingCall::Write, EROFS, DISK_WRITE_PROTECTED},
                    FailureCase{"media error on write", FailingCall::Write, EIO, DISK_MEDIA_ERROR},
                    FailureCase{"media error on sync", FailingCall::Fsync, EIO, DISK_MEDIA_ERROR},
                    FailureCase{"full on sync", FailingCall::Fsync, ENOSPC, DISK_FULL},
                    FailureCase{"media error on close", FailingCall::Close, EIO, DISK_MEDIA_ERROR},
                    FailureCase{"rename refused", FailingCall::Rename, EPERM, ACCESS_DENIED},
                    FailureCase{"rename on a read-only disk", FailingCall::Rename, EROFS, DISK_WRITE_PROTECTED},
                    FailureCase{"naming the unnamed temporary", FailingCall::Link, ENOSPC, DISK_FULL}));

TEST(AtomicOutputFailures, WriteFailureWhileWritingStopsAtOnce) {
    TempDir dir;
    writeFile("doc.txt", OLD_BYTES);
    Rig rig;
    auto& c = rig.console;
    c.openOutput("doc.txt", 5);
    {
        FailingCall failing(FailingCall::Write, ENOSPC);
        // 10,000 lines make 100,000 bytes, too many to be held back, so the failure must come
        // while writing and not at the close.
        EXPECT_EQ(errorCode([&] { writeLines(c, 5, 10000); }), DISK_FULL);
    }
    EXPECT_EQ(namesIn(), std::vector<std::string>{"doc.txt"});
    // The system call works again by now, so the code comes from the file, which remembers its
    // failure. The number stays in use until the close, whereas a close that fails frees it.
    EXPECT_EQ(errorCode([&] { c.writeText(5, "more"); }), DISK_FULL) << "a failed file takes nothing more";
    EXPECT_EQ(errorCode([&] { c.closeAllFiles(); }), DISK_FULL) << "a failed file never closes as success";
    EXPECT_EQ(readFile("doc.txt"), OLD_BYTES);
}

}  // namespace
}  // namespace kx::test
