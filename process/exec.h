#pragma once
// The one way this process runs another program. An exec keeps the signal
// mask, the pending signals and the ignored ones, so each exec puts back the
// mask the program started with, and for a program that is not the suite's
// own, sets every signal to its default action with none blocked.
#include <csignal>
#include <string>
#include <vector>

#include "process/program_file.h"

namespace kx {

// The argv or envp form of `strings` from `from` on; the strings must outlive it.
std::vector<char*> nullEndedPointers(const std::vector<std::string>& strings, std::size_t from = 0);

// A judged program and its arguments (the first is its argv[0]) in argv form,
// with the form that runs it under /bin/sh as "/dev/fd/N" when the kernel
// does not know its format (a text without "#!"). The program must outlive it.
class ExecArguments {
public:
    ExecArguments(const ProgramFile& program, std::vector<std::string> arguments);
    ExecArguments(const ExecArguments&) = delete;
    ExecArguments& operator=(const ExecArguments&) = delete;

    int fd() const { return fd_; }
    ProgramFile::Head head() const { return head_; }
    char* const* argv() const { return argv_.data(); }
    char* const* shellArgv() const { return shellArgv_.data(); }

private:
    int fd_;
    ProgramFile::Head head_;
    std::vector<std::string> strings_;  // "/dev/fd/N", then the arguments
    std::vector<char*> argv_, shellArgv_;
};

// Blocks every signal for the object's life; the previous mask comes back after.
class AllSignalsBlocked {
public:
    AllSignalsBlocked();
    ~AllSignalsBlocked();
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

private:
    sigset_t previous_{};
};

// Replaces this process with the program; returns only when the exec failed,
// with its errno and with the signals as they were. `ownProgram` keeps the
// handlers to the last moment (the exec resets them) and the start mask.
int replaceProcess(const ExecArguments& exec, bool ownProgram);

// In a forked child, under AllSignalsBlocked: every signal at its default
// action, none blocked, then the exec; returns the errno when it failed.
// Async-signal-safe.
int execForeignInChild(const ExecArguments& exec, char* const envp[]) noexcept;

// The error code of a resource that ran short (a descriptor, a process, memory): 67 or 7.
int resourceErrorCode(int error);

// The error code of a failed exec of a judged program, which is there: 7 out
// of memory, else 75, as it cannot or may not be run.
int execErrorCode(int error);

}  // namespace kx
