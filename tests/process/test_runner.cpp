#include "process/runner.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "console/handed_screen.h"
#include "process/lookup.h"
#include "process/program_file.h"
#include "process/screen_handover.h"
#include "tests/support/headless.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

// A script runs as /dev/fd/N, so its $0 does not name it: `me` and `here`
// hold its name and its folder.
void makeScript(const std::string& path, const std::string& body) {
    const fs::path file = fs::absolute(path);
    test::writeFile(path, "#!/bin/sh\nme='" + file.filename().string() + "'\nhere='" + file.parent_path().string() +
                              "'\n" + body);
    ::chmod(path.c_str(), 0755);
}

// A runner whose handover records what the terminal was asked to do.
struct RunnerRig {
    test::TempDir dir;
    std::string log;
    ProcessRunner runner{{[this](bool cleared) { log += cleared ? "leave cleared;" : "leave;"; },
                          [this] { log += "back;"; },
                          [this] {
                              log += "handOn;";
                              return Text("terminal");
                          }},
                         dir.path() + "/bin", dir.path() + "/local"};
    RunnerRig() {
        fs::create_directory(dir.path() + "/bin");
        fs::create_directory(dir.path() + "/local");
    }
};

// Transfers in a child process, which the exec replaces: its exit status,
// the error code when the transfer failed, 99 with no RunError.
int transferInChild(RunnerRig& rig, const Text& module, const Text& screen = "") {
    // The child leaves through _exit, so neither the rig's destructors nor the test program's exit
    // handlers run in its copy. A transfer that returns without an error also ends in 99.
    pid_t child = ::fork();
    if (child == 0) {
        try {
            rig.runner.transfer(module, screen, Where::current());
        } catch (const RunError& error) {
            ::_exit(error.code);
        } catch (...) {
        }
        ::_exit(99);
    }
    int status = 0;
    // A failed fork, a failed wait and death by a signal all give -1, which no exit status can
    // equal.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(ProcessRunner, ChildRunsTheCommandUnderTheInterpreter) {
    RunnerRig rig;
    // The interpreter records its arguments and PATH, then runs the command.
    makeScript("fakesh", "printf '%s|' \"$@\" > args.out\nprintf '%s' \"$PATH\" > path.out\n"
                         "[ \"$1\" = -c ] && exec /bin/sh -c \"$2\"\n");
    ScopedEnv comspec("COMSPEC", rig.dir.path() + "/fakesh");
    rig.runner.runChild("echo child > child.out", Where::current());
    EXPECT_EQ(test::readFile("args.out"), "-c|echo child > child.out|");
    EXPECT_EQ(test::readFile("child.out"), "child\n");
    EXPECT_EQ(test::readFile("path.out").rfind(rig.dir.path() + "/bin:", 0), 0u);
    EXPECT_EQ(rig.log, "leave cleared;back;") << "a command's output starts on a cleared screen";
}

TEST(ProcessRunner, AChildFailsByItsStatusOrASignalNotFromTheKeyboard) {
    RunnerRig rig;
    ScopedEnv comspec("COMSPEC", "/bin/sh");
    // runChild returns true for failure. $$ is the interpreter itself, so the signal kills the
    // process the runner waits for instead of turning up as an exit status. SIGINT and SIGQUIT are
    // what the keyboard sends and do not count as failure, while the missing command counts
    // through the shell's nonzero status.
    const struct {
        const char* command;
        bool failed;
    } cases[] = {{"true", false},          {"exit 3", true},          {"kill -TERM $$", true},
                 {"kill -KILL $$", true},  {"kill -INT $$", false},   {"kill -QUIT $$", false},
                 {"no-such-editor-here 2>/dev/null", true}};
    for (const auto& c : cases) EXPECT_EQ(rig.runner.runChild(c.command, Where::current()), c.failed) << c.command;
}

TEST(ProcessRunner, EmptyCommandStartsTheInterpreterWithoutArguments) {
    RunnerRig rig;
    makeScript("fakesh", "echo $# > count.out\n");
    ScopedEnv comspec("COMSPEC", rig.dir.path() + "/fakesh");
    rig.runner.runChild("", Where::current());
    EXPECT_EQ(test::readFile("count.out"), "0\n");
    EXPECT_EQ(rig.log, "leave;back;") << "the shell starts below what the screen shows";
}

TEST(ProcessRunner, ShellThenBinShStandInWithoutComspec) {
    RunnerRig rig;
    ScopedEnv noComspec("COMSPEC", nullptr);
    makeScript("fakeshell", "echo shell > which.out\n");
    {
        ScopedEnv shell("SHELL", rig.dir.path() + "/fakeshell");
        rig.runner.runChild("", Where::current());
        EXPECT_EQ(test::readFile("which.out"), "shell\n");
    }
    ScopedEnv emptyComspec("COMSPEC", "");
    ScopedEnv noShell("SHELL", nullptr);
    // With -c and no further argument, sh sets $0 to the name it was started under, so the file
    // shows which interpreter was chosen.
    rig.runner.runChild("echo \"$0\" > which.out", Where::current());
    EXPECT_EQ(test::readFile("which.out"), "/bin/sh\n") << "neither set";
}

TEST(ProcessRunner, MissingInterpreterIsError53AndTheTerminalStays) {
    RunnerRig rig;
    ScopedEnv comspec("COMSPEC", rig.dir.path() + "/nosuchshell");
    try {
        rig.runner.runChild("edkx.exe", Where::current());
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, 53);
    }
    EXPECT_EQ(rig.log, "") << "found missing before the terminal was left";
    test::writeFile("plain", "not a program");
    ScopedEnv plain("COMSPEC", rig.dir.path() + "/plain");
    try {
        rig.runner.runChild("", Where::current());
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, 75) << "a file that may not be run";
    }
}

TEST(ProcessRunner, MissingModuleIsError53WithTheTerminalKept) {
    RunnerRig rig;
    try {
        // This runs in the test process itself, which works only because the lookup fails: a
        // module found here would replace the test program.
        rig.runner.transfer("frmKx.tbc", "", Where::current());
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, 53);
        // The folders are listed in the order they are searched: host, program, current.
        EXPECT_EQ(error.words, "module frmKx.tbc not found in " + rig.dir.path() + "/local, " + rig.dir.path() +
                                   "/bin, the current folder");
    }
    EXPECT_EQ(rig.log, "") << "the terminal was never handed over";
}

// With the current folder removed, what needs no current folder still runs,
// and a module found nowhere is error 53 as usual.
TEST(ProcessRunner, TransfersAfterTheCurrentFolderWasRemoved) {
    RunnerRig rig;
    makeScript(rig.dir.path() + "/bin/pthkx", "echo options > \"$here/ran.out\"\n");
    const std::string gone = rig.dir.path() + "/gone";
    fs::create_directory(gone);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    EXPECT_EQ(transferInChild(rig, "frmKx.tbc"), 53);
    EXPECT_EQ(transferInChild(rig, "pthkx.tbc"), 0);
    EXPECT_EQ(test::readFile(rig.dir.path() + "/bin/ran.out"), "options\n");
}

TEST(ProcessRunner, ModuleThatMayNotBeRunIsError75) {
    RunnerRig rig;
    test::writeFile(rig.dir.path() + "/bin/frmkx.tbc", "#!/bin/sh\n");
    ::chmod((rig.dir.path() + "/bin/frmkx.tbc").c_str(), 0644);
    test::writeFile(rig.dir.path() + "/plain", "not a program");
    // COMSPEC has no slash, so the interpreter is looked up on PATH, where the one folder holds a
    // file without execute permission. It is found and then refused, giving 75 and not the 53 of a
    // missing file.
    ScopedEnv path("PATH", rig.dir.path());
    ScopedEnv comspec("COMSPEC", "plain");
    for (bool transfer : {true, false}) {
        try {
            if (transfer) rig.runner.transfer("frmKx.tbc", "", Where::current());
            else rig.runner.runChild("", Where::current());
            FAIL() << "no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.code, 75) << (transfer ? "module" : "interpreter on PATH");
        }
    }
}

// A program another user planted is refused at every step of the lookup: in
// a world-writable folder, or in that user's own folder inside one.
TEST(ProcessRunner, ModulePlantedByAnotherUserInASharedFolderIsError75) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const struct {
        const char* what;
        const char* file;     // below the rig's folder, which is the current one
        const char* shared;   // the folder made world-writable
        const char* theirs;   // a folder given to the other user too, or ""
        const char* module;
    } cases[] = {
        {"in the current folder", "frmkx.tbc", ".", "", "frmKx.tbc"},
        {"in the host folder", "local/frmkx.tbc", "local", "", "frmKx.tbc"},
        {"in the program folder", "bin/frmkx.tbc", "bin", "", "frmKx.tbc"},
        {"the options program", "bin/pthkx", "bin", "", "pthkx.tbc"},
        {"in their folder, which is the host folder", "local/frmkx.tbc", ".", "local", "frmKx.tbc"},
        {"in their folder, which is the program folder", "bin/pthkx", ".", "bin", "pthkx.tbc"},
    };
    for (const auto& c : cases) {
        RunnerRig rig;
        const std::string module = rig.dir.path() + "/" + c.file;
        makeScript(module, "echo ran > \"$here/ran.out\"\n");
        ASSERT_EQ(::chown(module.c_str(), 4321, 4321), 0);
        if (*c.theirs) {
            ASSERT_EQ(::chown((rig.dir.path() + "/" + c.theirs).c_str(), 4321, 4321), 0);
        }
        ::chmod((rig.dir.path() + "/" + c.shared).c_str(), 01777);
        EXPECT_EQ(transferInChild(rig, c.module), 75) << c.what;
        EXPECT_FALSE(fs::exists(fs::path(module).parent_path() / "ran.out")) << c.what;
        if (*c.theirs) {
            ASSERT_EQ(::chown((rig.dir.path() + "/" + c.theirs).c_str(), 0, 0), 0);
        }
        ASSERT_EQ(::chown(module.c_str(), 0, 0), 0);
        EXPECT_EQ(transferInChild(rig, c.module), 0) << c.what << ": root's own runs";
        EXPECT_TRUE(fs::exists(fs::path(module).parent_path() / "ran.out")) << c.what;
    }
}

// A module, an interpreter or an editor program found in the current folder
// runs only when it and the folder are the user's or root's, or the user
// trusts the folder; found elsewhere, their owner is no matter.
TEST(ProcessRunner, AProgramOfAnotherUsersInTheCurrentFolderRunsOnlyWhereTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const struct {
        const char* what;
        const char* owned;    // given to the other user, below the rig's folder: "." for the folder itself
        const char* trusted;  // KX_TRUSTED_FOLDERS, "" for none
        bool runs;
    } cases[] = {
        {"their program", "mine", "", false},
        {"a program of one's own in their folder", ".", "", false},
        {"their program in a trusted folder", "mine", "$DIR", true},
        {"their program in a folder below a trusted one", "mine", "$DIR/..", false},
        {"their program outside the current folder", "bin/mine", "", true},
    };
    for (const auto& c : cases) {
        for (const char* how : {"module", "interpreter", "editor"}) {
            RunnerRig rig;
            const std::string work = rig.dir.path() + "/work";  // not in a world-writable folder
            fs::create_directory(work);
            ASSERT_EQ(::chdir(work.c_str()), 0);
            const bool inBin = std::string(c.owned).starts_with("bin/");
            const std::string program = (inBin ? rig.dir.path() + "/bin/" : work + "/") + (how[0] == 'm' ? "kwkkx.tbc" : "mine");
            makeScript(program, "echo ran > \"$PWD/ran.out\"\n");
            std::string trusted = c.trusted;
            if (!trusted.empty()) trusted.replace(0, 4, work);
            ScopedEnv trust("KX_TRUSTED_FOLDERS", trusted.empty() ? nullptr : trusted.c_str());
            ScopedEnv comspec("COMSPEC", how[0] == 'i' ? program : "/bin/sh");
            ScopedEnv path("PATH", (inBin ? rig.dir.path() + "/bin" : work) + ":/usr/bin:/bin");
            const std::string owned = std::string(c.owned) == "." ? work : program;
            ASSERT_EQ(::chown(owned.c_str(), 4321, 4321), 0);
            int status = 0;
            if (how[0] == 'm') {
                status = transferInChild(rig, "kwkkx.tbc");
            } else {
                try {
                    rig.runner.runChild(how[0] == 'e' ? "mine notes.txt" : "", Where::current());
                } catch (const RunError& error) {
                    status = error.code;
                    EXPECT_NE(error.words.find("to trust it, add " + work + " to KX_TRUSTED_FOLDERS"),
                              std::string::npos) << error.words;
                }
            }
            const std::string what = std::string(c.what) + ", as the " + how;
            EXPECT_EQ(status, c.runs ? 0 : 75) << what;
            EXPECT_EQ(fs::exists(work + "/ran.out"), c.runs) << what;
            ASSERT_EQ(::chown(owned.c_str(), 0, 0), 0);
        }
    }
}

// The screen and the terminal go, in a sealed memory file named with the
// process id that the exec keeps, to the suite's own programs alone: the
// options program and a module in the program folder, not a module found
// elsewhere.
TEST(ProcessRunner, TransferHandsTheScreenToTheSuitesOwnProgramsAlone) {
    RunnerRig rig;
    const std::string report =
        "out=$PWD/$me\n"
        "fd=${KX_SCREEN#*:}\n"
        "[ \"${KX_SCREEN%%:*}\" = $$ ] && readlink /proc/self/fd/$fd > \"$out.link\" && cat /proc/self/fd/$fd > \"$out.handed\"\n"
        "ls -l /proc/self/fd | grep -c memfd > \"$out.memfds\"\n"
        "exit 0\n";
    for (const char* module : {"bin/pthkx", "bin/frmkx.tbc", "local/kwkkx.tbc"}) makeScript(rig.dir.path() + "/" + module, report);
    makeScript("alfkx.tbc", report);
    ScopedEnv stale(CARRIED_SCREEN_VARIABLE, nullptr);
    const Text handed = handedScreenBytes({Text("kx1:\0shown", 10), "terminal"});
    for (const char* module : {"pthkx.tbc", "frmKx.tbc"}) {
        EXPECT_EQ(transferInChild(rig, module, Text("kx1:\0shown", 10)), 0);
        const std::string out = module[0] == 'p' ? "pthkx" : "frmkx.tbc";
        EXPECT_EQ(test::readFile(out + ".link").rfind("/memfd:kx-screen", 0), 0u) << module;
        EXPECT_EQ(test::readFile(out + ".handed"), handed) << module;
    }
    for (const char* module : {"kwkkx.tbc", "alfKx.tbc"}) {
        EXPECT_EQ(transferInChild(rig, module, "kx1:shown"), 0);
        const std::string out = module[0] == 'k' ? "kwkkx.tbc" : "alfkx.tbc";
        EXPECT_FALSE(fs::exists(out + ".handed")) << module;
        EXPECT_EQ(test::readFile(out + ".memfds"), "0\n") << module;
    }
}

TEST(ScreenHandover, TheReceiverTakesASealedMemoryFileNamedForItOnce) {
    ScopedEnv stale(CARRIED_SCREEN_VARIABLE, nullptr);
    const HandedScreen sent{Text("kx1:\0screen", 11), "terminal"};
    ScreenHandover handover(sent);
    const auto fd = handedDescriptor(std::getenv(CARRIED_SCREEN_VARIABLE), ::getpid());
    ASSERT_TRUE(fd);
    // Taking the screen closes the descriptor that the variable names. A duplicate is offered so
    // that the handover's own descriptor stays open for the checks below.
    const int copy = ::dup(*fd);  // the receiver's own, which it closes
    ::setenv(CARRIED_SCREEN_VARIABLE, handoverValue(::getpid(), copy).c_str(), 1);
    auto taken = takeHandedScreen();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->screen, sent.screen);
    EXPECT_EQ(taken->terminal, sent.terminal);
    EXPECT_EQ(std::getenv(CARRIED_SCREEN_VARIABLE), nullptr);
    // This has to come before the pipe is made, since pipe may be given the number that was just
    // freed.
    EXPECT_EQ(::fcntl(copy, F_GETFD), -1) << "closed once read";
    EXPECT_FALSE(takeHandedScreen()) << "taken once";

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The first value names the right process but a pipe, the second a genuine handover but
    // another process id. Each must be refused, and neither descriptor may be closed, as it could
    // belong to someone else.
    for (const Text& named : {handoverValue(::getpid(), pipeFds[0]), handoverValue(::getpid() + 1, *fd)}) {
        ::setenv(CARRIED_SCREEN_VARIABLE, named.c_str(), 1);
        EXPECT_FALSE(takeHandedScreen()) << named;
    }
    EXPECT_NE(::fcntl(pipeFds[0], F_GETFD), -1) << "a descriptor that is no handover is left alone";
    EXPECT_NE(::fcntl(*fd, F_GETFD), -1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

// A sealed handover larger than any screen and keys can need is refused
// unread (a fresh screen follows), however large it claims to be.
TEST(ScreenHandover, AHandoverLargerThanAScreenAndItsKeysIsRefusedUnread) {
    ScopedEnv stale(CARRIED_SCREEN_VARIABLE, nullptr);
    const Text head = handedScreenBytes({Text("kx1:"), Text()});
    for (const off_t size : {off_t(HANDED_SCREEN_LIMIT) + 1, off_t(64) << 30}) {
        const int fd = ::memfd_create("kx-screen", MFD_ALLOW_SEALING);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE), 0);
        ::setenv(CARRIED_SCREEN_VARIABLE, handoverValue(::getpid(), fd).c_str(), 1);
        EXPECT_FALSE(takeHandedScreen()) << size;
        EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << size << ": closed all the same";
    }
}

// The signal state a module starts with, as it reports it: its blocked,
// pending and ignored signals.
std::string signalReporter() {
    return "exec grep -E '^(SigPnd|ShdPnd|SigBlk|SigIgn)' /proc/self/status > \"$PWD/$me.signals\"\n";
}

// Takes the 16 hexadecimal digits after the name, colon and tab; for SigIgn they begin 8
// characters in. A missing line gives an empty text, which matches no expected mask.
std::string statusLine(const std::string& report, const std::string& name) {
    const auto at = report.find(name + ":\t");
    return at == std::string::npos ? "" : report.substr(at + name.size() + 2, 16);
}

// A program that ignores SIGPIPE and blocks SIGUSR1 transfers: the suite's
// own program starts with the mask the program started with (here none
// blocked) and keeps what its parent ignored; any other starts with every
// signal at its default.
TEST(ProcessRunner, ATransferLeavesNoSignalBlockedOrPending) {
    RunnerRig rig;
    makeScript(rig.dir.path() + "/bin/frmkx.tbc", signalReporter());
    makeScript("kwkkx.tbc", signalReporter());
    for (const char* module : {"frmKx.tbc", "kwkkx.tbc"}) {
        pid_t child = ::fork();
        if (child == 0) {
            std::signal(SIGPIPE, SIG_IGN);
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGUSR1);
            ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
            try {
                rig.runner.transfer(module, "", Where::current());
            } catch (...) {
            }
            ::_exit(99);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << module << " status " << status;
        const bool own = module[0] == 'f';
        const std::string report = test::readFile(own ? "frmkx.tbc.signals" : "kwkkx.tbc.signals");
        EXPECT_EQ(statusLine(report, "SigPnd"), "0000000000000000") << module << "\n" << report;
        EXPECT_EQ(statusLine(report, "ShdPnd"), "0000000000000000") << module;
        EXPECT_EQ(statusLine(report, "SigBlk"), "0000000000000000") << module;
        EXPECT_EQ(statusLine(report, "SigIgn"), own ? "0000000000001000" : "0000000000000000") << module;
    }
}

// A child command runs with every signal at its default and none blocked,
// whatever the program ignores or blocks.
TEST(ProcessRunner, AChildStartsWithDefaultSignals) {
    RunnerRig rig;
    ScopedEnv comspec("COMSPEC", "/bin/sh");
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    sigset_t usr1, before;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &usr1, &before);
    // exec makes grep the very process that runChild started. An ignored signal and the blocked
    // mask pass through fork and exec, so both would show here unless the runner reset them. The
    // test process's own state is put back before the checks.
    rig.runner.runChild("exec grep -E '^(SigBlk|SigIgn)' /proc/self/status > signals.out", Where::current());
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGPIPE, &previous, nullptr);
    const std::string report = test::readFile("signals.out");
    EXPECT_EQ(statusLine(report, "SigBlk"), "0000000000000000") << report;
    EXPECT_EQ(statusLine(report, "SigIgn"), "0000000000000000") << report;
}

// A module that is there and cannot be run is refused (75): only a text file
// without "#!" runs, under /bin/sh, as execvp would run it.
TEST(ProcessRunner, ModulesThatCannotBeRunAreRefusedAndScriptsWithoutAnInterpreterLineRun) {
    // The kernel turns away both the first and second files as no known format, so the runner must
    // tell text from binary before it tries /bin/sh. For the third, exec reports a missing file
    // although the module exists; that must still be 75 and not 53. The ELF literal is split
    // because the E would otherwise be read as another digit of \x7f.
    const struct {
        const char* name;
        std::string content;
        int status;
    } cases[] = {
        {"a script without #!", "echo ran > ran.out\n", 0},
        {"a bad ELF header", std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(64, '\0'), 75},
        {"a missing interpreter", "#!/no/such/interpreter\necho ran > ran.out\n", 75},
        {"binary bytes", std::string("\x01\x02\0\0echo ran > ran.out\n", 22), 75},
    };
    for (const auto& c : cases) {
        RunnerRig rig;
        const std::string module = rig.dir.path() + "/frmkx.tbc";
        test::writeFile(module, c.content);
        ::chmod(module.c_str(), 0755);
        EXPECT_EQ(transferInChild(rig, "frmKx.tbc"), c.status) << c.name;
        EXPECT_EQ(fs::exists("ran.out"), c.status == 0) << c.name;
        // The same file now serves as the interpreter and must be judged alike. It is given by its
        // full path, so PATH plays no part, and the error text names that path.
        ScopedEnv comspec("COMSPEC", module);
        try {
            rig.runner.runChild("", Where::current());
            EXPECT_EQ(c.status, 0) << c.name << ": ran as the interpreter";
        } catch (const RunError& error) {
            EXPECT_EQ(error.code, c.status) << c.name << ": as the interpreter";
            EXPECT_EQ(error.words, module + ": access refused") << c.name;
        }
    }
}

// Exchanges the judged program with another file once, as a racing user in
// a shared folder does, just before the call it replaces goes on.
struct Exchange {
    static void now() {
        if (std::exchange(pending, false))
            ::renameat2(AT_FDCWD, judged.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    }
    static int openat(int folder, const char* name, int flags) {
        now();
        return ::openat(folder, name, flags);
    }
    static int execveat(int fd, const char* name, char* const argv[], char* const envp[], int flags) {
        now();
        return ::execveat(fd, name, argv, envp, flags);
    }
    static inline bool pending = false;
    static inline std::string judged, other;
};

// What runs is the file that was judged, never one put in its place after
// the judgement: swapped before the descriptor is opened, the program is
// refused; swapped before the exec, the judged one runs. For a module and
// for the command interpreter alike; a script's $0 names its descriptor.
TEST(ProcessRunner, WhatRunsIsTheFileThatWasJudged) {
    const struct {
        const char* what;
        void (*hook)(ProgramCalls&);
        int status;  // of the module's transfer
    } cases[] = {
        {"swapped before the descriptor is opened", [](ProgramCalls& c) { c.openat = Exchange::openat; }, 75},
        {"swapped before the exec", [](ProgramCalls& c) { c.execveat = Exchange::execveat; }, 0},
    };
    for (const auto& c : cases) {
        for (bool interpreter : {false, true}) {
            RunnerRig rig;
            Exchange::judged = rig.dir.path() + "/frmkx.tbc";
            Exchange::other = rig.dir.path() + "/theirs";
            makeScript(Exchange::judged, "echo \"$0\" > judged.out\n");
            makeScript(Exchange::other, "echo \"$0\" > theirs.out\n");
            ScopedEnv comspec("COMSPEC", Exchange::judged);
            const ProgramCalls saved = programCalls();
            Exchange::pending = true;
            c.hook(programCalls());
            int status = 0;
            if (interpreter) {
                try {
                    rig.runner.runChild("", Where::current());
                } catch (const RunError& error) {
                    status = error.code;
                }
            } else {
                status = transferInChild(rig, "frmKx.tbc");
            }
            programCalls() = saved;
            const std::string what = std::string(c.what) + (interpreter ? ", the interpreter" : ", a module");
            EXPECT_NE(test::readFile(Exchange::other).find("judged.out"), std::string::npos) << what << ": no swap";
            EXPECT_EQ(status, c.status) << what;
            EXPECT_FALSE(fs::exists("theirs.out")) << what << ": the other file ran";
            if (c.status == 0) {
                EXPECT_EQ(test::readFile("judged.out").rfind("/dev/fd/", 0), 0u) << what;
            }
        }
    }
}

TEST(ProcessRunner, AFailedTransferToTheOptionsProgramTakesTheTerminalBack) {
    RunnerRig rig;
    // The file has no execute permission, so the transfer fails after the screen was made ready,
    // and control returns to the test process.
    test::writeFile(rig.dir.path() + "/bin/pthkx", "not runnable");
    try {
        rig.runner.transfer("pthkx.tbc", "kx1:shown", Where::current());
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, 75);
    }
    // For one of the suite's own programs handOn takes the place of leave. A failure must still
    // call back and withdraw the variable, or a later program would inherit a handover not meant
    // for it.
    EXPECT_EQ(rig.log, "handOn;back;") << "raw mode was kept for our own program";
    EXPECT_EQ(std::getenv(CARRIED_SCREEN_VARIABLE), nullptr);
}

}  // namespace
}  // namespace kx
