#pragma once
// A program to run, resolved once and judged once: its path walked by
// descriptors (host/path_walk.h), the walk judged by the planted rule, then
// the entry the walk met opened with O_PATH and confirmed by its device and
// inode. Everything decided afterwards (the suite's own program or not, a
// script or not) is read from that descriptor, and the exec runs it, so a
// file swapped in after the judgement is never what runs.
#include <sys/stat.h>

#include <string>

#include "console/run_error.h"
#include "host/path_walk.h"
#include "host/unique_fd.h"

namespace kx {

// The calls that open and run a judged program; tests replace them to act
// between two steps as a racing user would.
struct ProgramCalls {
    int (*openat)(int folder, const char* name, int flags);
    int (*execveat)(int fd, const char* name, char* const argv[], char* const envp[], int flags);
};
ProgramCalls& programCalls();

// A failure to run the program at `path`, named in the plain words.
[[noreturn]] void raiseProgramError(int code, const std::string& path, Where where);

// Raises 75, saying why in plain words, for the program at `path`, walked as
// `walked`, when it lies in the current folder and it or that folder belongs
// to another user and the folder is not trusted (host/trusted_folder.h).
void checkOwnerInCurrentFolder(const WalkedPath& walked, const std::string& path, Where where);

class ProgramFile {
public:
    // What its first bytes say: a "#!" line, a text the shell runs (no ELF
    // header, no NUL), or anything else (a binary, or a head unreadable).
    enum class Head { Interpreted, ShellText, Other };

    // Raises 53 for a missing file, 76 for a missing folder, 75 for one that
    // another user may have planted on the way, that is not a regular file,
    // or that is not the file the walk met.
    static ProgramFile open(const std::string& path, Where where);

    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    Head head() const { return head_; }
    // The walk that judged it: its folder, the entry, the links on the way.
    const WalkedPath& walked() const { return walked_; }
    // Whether it lies in `folder` itself (after its links).
    bool inFolder(const std::string& folder) const;

private:
    ProgramFile(WalkedPath walked, UniqueFd fd, std::string path);

    WalkedPath walked_;
    UniqueFd fd_;  // O_PATH, close-on-exec
    std::string path_;
    Head head_ = Head::Other;
};

}  // namespace kx
