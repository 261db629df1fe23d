// A module that a transfer starts while keys stream in starts with no signal
// blocked, pending or ignored, and with no descriptor that raises SIGIO: a
// module that reports them from /proc says so. The program before it never
// has its terminal raise SIGIO, which an exec would turn into a kill.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/terminal/pty_program.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// The signal state is read by the shell itself before it forks: a shell may
// block every signal around a fork, and a child would read that.
const char REPORTING_MODULE[] = R"(#!/bin/sh
while read -r field value; do
  case $field in SigBlk: | SigPnd: | ShdPnd: | SigIgn:) echo "$field $value" ;; esac
done < /proc/self/status > report.tmp
for fd in /proc/$$/fd/*; do
  n=${fd##*/}
  flags=$(awk '/^flags:/ { print $2 }' /proc/$$/fdinfo/$n 2>/dev/null)
  [ -n "$flags" ] && [ $((0$flags & 020000)) -ne 0 ] && echo "O_ASYNC on $n"
done >> report.tmp
mv report.tmp report.txt
)";

struct ModuleFolder {
    ModuleFolder() {
        std::string pattern = (fs::temp_directory_path() / "kx-transfer-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
        std::ofstream(path / "frmKx.tbc") << REPORTING_MODULE;
        fs::permissions(path / "frmKx.tbc", fs::perms::owner_all);
    }
    ~ModuleFolder() { fs::remove_all(path); }
    std::string report() const {
        std::ostringstream text;
        text << std::ifstream(path / "report.txt").rdbuf();
        return text.str();
    }
    fs::path path;
};

// Nothing ignored to begin with, so that nothing ignored can be inherited.
void noSignalIgnored() {
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) ::signal(signal, SIG_DFL);
    }
}

// A descriptor of this process that raises SIGIO when input comes.
bool anyInputSignal() {
    for (int fd = 0; fd < 1024; ++fd) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ASYNC)) return true;
    }
    return false;
}

// The module's folder stands as the program folder: the build's holds the
// shipped modules, which the lookup would find first.
TEST(TransferUnderKeys, TheModuleStartsWithNoSignalArmedBlockedOrPending) {
    ModuleFolder folder;
    test::PtyProgram program([&](Console& console, test::PtyProgram& self) {
        noSignalIgnored();
        if (::chdir(folder.path.c_str()) != 0) return;
        self.report(anyInputSignal() ? 'a' : 'r');
        self.awaitGo();
        console.transferToModule("frmKx.tbc");
    }, folder.path.string());
    ASSERT_EQ(program.nextMark(), 'r') << "the program itself has its terminal raise SIGIO";
    const int master = program.pty().master;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    std::atomic<bool> ended = false;
    std::thread keys([&] {  // a key every 20 us, so that the terminal has room for more through the exec
        for (int sent = 0; !ended && sent < 4000; ++sent) {
            [[maybe_unused]] auto n = ::write(master, "x", 1);
            ::usleep(20);
        }
    });
    program.go();
    const int status = program.wait();
    ended = true;
    keys.join();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the module was killed: " << status;
    const std::string report = folder.report();
    for (const char* field : {"SigBlk", "SigPnd", "ShdPnd", "SigIgn"})
        EXPECT_NE(report.find(std::string(field) + ": 0000000000000000"), std::string::npos) << report;
    EXPECT_EQ(report.find("O_ASYNC"), std::string::npos) << report;
}

}  // namespace
}  // namespace kx
