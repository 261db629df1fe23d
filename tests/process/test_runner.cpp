#include "process/runner.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/headless.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Sets (or, given nullptr, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

void makeScript(const std::string& path, const std::string& body) {
    test::writeFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

// A runner whose handover records what the terminal was asked to do.
struct RunnerRig {
    test::TempDir dir;
    std::string log;
    ProcessRunner runner{{[this] { log += "leave;"; }, [this] { log += "back;"; },
                          [this] {
                              log += "handOn;";
                              return Text("terminal");
                          }},
                         dir.path() + "/bin"};
    RunnerRig() { fs::create_directory(dir.path() + "/bin"); }
};

// Transfers in a child process, which the exec replaces: its exit status,
// the error code when the transfer failed, 99 with no RunError.
int transferInChild(RunnerRig& rig, const Text& module, const Text& screen = "") {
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
    EXPECT_EQ(rig.log, "leave;back;");
}

TEST(ProcessRunner, AChildFailsByItsStatusOrASignalNotFromTheKeyboard) {
    RunnerRig rig;
    ScopedEnv comspec("COMSPEC", "/bin/sh");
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
}

TEST(ProcessRunner, ShellStandsInWithoutComspec) {
    RunnerRig rig;
    ScopedEnv noComspec("COMSPEC", nullptr);
    makeScript("fakeshell", "echo shell > which.out\n");
    ScopedEnv shell("SHELL", rig.dir.path() + "/fakeshell");
    rig.runner.runChild("", Where::current());
    EXPECT_EQ(test::readFile("which.out"), "shell\n");
}

TEST(ProcessRunner, MissingInterpreterIsError53AndTheTerminalComesBack) {
    RunnerRig rig;
    ScopedEnv comspec("COMSPEC", rig.dir.path() + "/nosuchshell");
    try {
        rig.runner.runChild("edkx.exe", Where::current());
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, 53);
    }
    EXPECT_EQ(rig.log, "leave;back;");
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
        rig.runner.transfer("frmKx.tbc", "", Where::current());
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, 53);
    }
    EXPECT_EQ(rig.log, "") << "the terminal was never handed over";
}

TEST(ProcessRunner, ModuleThatMayNotBeRunIsError75) {
    RunnerRig rig;
    test::writeFile(rig.dir.path() + "/bin/frmkx.tbc", "#!/bin/sh\n");
    ::chmod((rig.dir.path() + "/bin/frmkx.tbc").c_str(), 0644);
    test::writeFile(rig.dir.path() + "/plain", "not a program");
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

TEST(ProcessRunner, ModulePlantedByAnotherUserInASharedFolderIsError75) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    RunnerRig rig;
    const std::string module = rig.dir.path() + "/frmkx.tbc";
    makeScript(module, "echo ran > ran.out\n");
    ASSERT_EQ(::chown(module.c_str(), 4321, 4321), 0);
    ::chmod(rig.dir.path().c_str(), 01777);
    EXPECT_EQ(transferInChild(rig, "frmKx.tbc"), 75);
    EXPECT_FALSE(fs::exists(rig.dir.path() + "/ran.out"));
    ASSERT_EQ(::chown(module.c_str(), 0, 0), 0);
    EXPECT_EQ(transferInChild(rig, "frmKx.tbc"), 0) << "root's own module runs";
    EXPECT_TRUE(fs::exists(rig.dir.path() + "/ran.out"));
}

// The screen and the terminal go to the suite's own options program alone,
// named with the process id that the exec keeps; no other module sees them.
TEST(ProcessRunner, TransferHandsTheScreenToTheOptionsProgramAlone) {
    RunnerRig rig;
    makeScript(rig.dir.path() + "/bin/FRMKX.TBC", "echo \"$0 [$KX_SCREEN]\" > started.out\n");
    makeScript(rig.dir.path() + "/bin/pthkx", "echo \"$$;terminal;kx1:shown\" > expected.out\n"
                                              "echo \"$KX_SCREEN\" > started.out\n");
    ScopedEnv stale(CARRIED_SCREEN_VARIABLE, nullptr);
    EXPECT_EQ(transferInChild(rig, "frmKx.tbc", "kx1:shown"), 0);
    EXPECT_EQ(test::readFile("started.out"), rig.dir.path() + "/bin/FRMKX.TBC []\n");
    EXPECT_EQ(transferInChild(rig, "PTHKX.TBC", "kx1:shown"), 0);
    EXPECT_EQ(test::readFile("started.out"), test::readFile("expected.out"));
}

TEST(ProcessRunner, AFailedTransferToTheOptionsProgramTakesTheTerminalBack) {
    RunnerRig rig;
    test::writeFile(rig.dir.path() + "/bin/pthkx", "not runnable");
    try {
        rig.runner.transfer("pthkx.tbc", "kx1:shown", Where::current());
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.code, 75);
    }
    EXPECT_EQ(rig.log, "handOn;back;") << "raw mode was kept for our own program";
    EXPECT_EQ(std::getenv(CARRIED_SCREEN_VARIABLE), nullptr);
}

}  // namespace
}  // namespace kx
