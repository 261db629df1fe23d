#pragma once
// A program on an 80x25 pseudo-terminal, for whole-program measurements:
// start it in a folder, send keys, read what it writes.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kx::bench {

class PtySession {
public:
    // Starts `command` (the program's path, then its arguments) in `folder`,
    // with TERM=xterm-256color in a UTF-8 locale, the 16-colour palette and
    // HOME in `folder`, so nothing of the caller's environment changes the output.
    PtySession(const std::vector<std::string>& command, const std::filesystem::path& folder);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return child_; }
    void send(const std::string& bytes);
    // Appends what arrives within timeoutMs: the bytes read, 0 for none, -1 once the program has gone.
    long readSome(std::string& into, int timeoutMs);
    // Waits up to timeoutMs for the program to end by itself.
    bool waitForEnd(int timeoutMs);
    // Its wait status, once it has ended.
    int status() const { return status_; }

private:
    int master_ = -1;
    pid_t child_ = -1;
    int status_ = 0;
};

// A fresh folder under the temporary directory, removed with the object.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folder of the running benchmark, where the suite's programs are built.
std::filesystem::path programFolder();

// CPU seconds (user and system) used so far by process `pid`.
double cpuSeconds(pid_t pid);

}  // namespace kx::bench
