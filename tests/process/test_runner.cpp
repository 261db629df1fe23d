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
    ProcessRunner runner{{[this] { log += "leave;"; }, [this] { log += "back;"; }}, dir.path() + "/bin"};
    RunnerRig() { fs::create_directory(dir.path() + "/bin"); }
};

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

TEST(ProcessRunner, TransferReplacesTheProcessHandingOverTheScreen) {
    RunnerRig rig;
    makeScript(rig.dir.path() + "/bin/FRMKX.TBC", "echo \"$0 $KX_SCREEN\" > started.out\n");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            rig.runner.transfer("frmKx.tbc", "kx1:shown", Where::current());
        } catch (...) {
        }
        ::_exit(99);  // only when the exec failed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::readFile("started.out"), rig.dir.path() + "/bin/FRMKX.TBC kx1:shown\n");
}

}  // namespace
}  // namespace kx
