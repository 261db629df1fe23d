/*
 * Opens a program file and judges it through the opened descriptor, so that the file run later is
 * the one that was looked at. ProgramFile::open walks the path, refuses what is missing, no
 * regular file or planted, then opens the name in the walked folder and compares the result with
 * what the walk saw. The constructor reads the head, which tells the exec how to run it. Refusals
 * are thrown as RunError with the caller's line.
 */
#include "process/program_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/error_words.h"
#include "host/planted.h"
#include "host/same_file.h"
#include "host/trusted_folder.h"

namespace kx {
namespace {

// Nothing beyond this is examined, so a zero byte further on does not stop a file from counting as
// shell text.
constexpr std::size_t HEAD_BYTES = 256;

// The head as execvp judges it; read through a descriptor of the same file
// (an O_PATH one cannot be read), so it is the judged file's own.
ProgramFile::Head headOf(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    UniqueFd file(::open(self.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    // A file that may be run but not read ends up here; it can still be executed, but gets no
    // second try under /bin/sh.
    if (!file.valid()) return ProgramFile::Head::Other;
    char head[HEAD_BYTES];
    ssize_t n;
    while ((n = ::read(file.get(), head, sizeof head)) < 0 && errno == EINTR) {
    }
    if (n < 0) return ProgramFile::Head::Other;
    const auto size = static_cast<std::size_t>(n);
    if (size >= 2 && head[0] == '#' && head[1] == '!') return ProgramFile::Head::Interpreted;
    const bool elf = size >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0;
    // Shell text means no ELF mark and no zero byte in the head. An empty file qualifies too, as
    // there is no byte to find.
    return !elf && std::memchr(head, '\0', size) == nullptr ? ProgramFile::Head::ShellText : ProgramFile::Head::Other;
}

[[noreturn]] void raiseRefusedProgram(const std::string& path, const std::string& reason, Where where) {
    throw RunError{ACCESS_DENIED, static_cast<int>(where.line()), {}, fileErrorWords(path, reason)};
}

int systemOpenat(int folder, const char* name, int flags) { return ::openat(folder, name, flags); }

int systemExecveat(int fd, const char* name, char* const argv[], char* const envp[], int flags) {
    return ::execveat(fd, name, argv, envp, flags);
}

}  // namespace

ProgramCalls& programCalls() {
    // One object for the whole process, handed out by reference: a replaced member takes effect in
    // ProgramFile::open and in execFile alike.
    static ProgramCalls calls{systemOpenat, systemExecveat};
    return calls;
}

void raiseProgramError(int code, const std::string& path, Where where) {
    throw RunError{code, static_cast<int>(where.line()), {}, fileErrorWords(path, code)};
}

void checkOwnerInCurrentFolder(const WalkedPath& walked, const std::string& path, Where where) {
    // O_PATH needs no read permission on the folder, so one that may only be searched can still be
    // compared.
    UniqueFd here(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat current {};
    if (walked.error != 0 || !here.valid() || ::fstat(here.get(), &current) != 0 || !sameFile(current, walked.folderInfo))
        return;
    if (const std::string reason = untrustedOwnerReason(walked); !reason.empty()) raiseRefusedProgram(path, reason, where);
}

// headOf reads the member fd_, as the parameter has been moved from by then; fd_ must therefore
// stay declared before head_ in the class.
ProgramFile::ProgramFile(WalkedPath walked, UniqueFd fd, std::string path)
    : walked_(std::move(walked)), fd_(std::move(fd)), path_(std::move(path)), head_(headOf(fd_.get())) {}

ProgramFile ProgramFile::open(const std::string& path, Where where) {
    WalkedPath walked = walkPath(path);
    // A walk can end without an error and still have found no file; that case has to be raised
    // here, before the next test reads existing->st_mode.
    if (walked.error == ENOENT || walked.error == ENOTDIR || (walked.error == 0 && !walked.existing))
        raiseProgramError(FILE_NOT_FOUND, path, where);
    if (walked.error != 0 || !S_ISREG(walked.existing->st_mode)) raiseProgramError(ACCESS_DENIED, path, where);
    if (auto owner = plantedOnPath(walked)) raiseRefusedProgram(path, plantedReason(*owner), where);
    // Opened by name inside the folder already walked, not by the whole path again. With
    // O_NOFOLLOW a link is opened as the link itself, which the comparison below then turns down.
    UniqueFd fd(programCalls().openat(walked.folder.get(), walked.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !sameFile(opened, *walked.existing))
        raiseProgramError(ACCESS_DENIED, path, where);
    return ProgramFile(std::move(walked), std::move(fd), path);
}

// Uses the folder recorded by the walk, so `folder` may be spelled differently; one that cannot be
// examined gives false.
bool ProgramFile::inFolder(const std::string& folder) const {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && sameFile(info, walked_.folderInfo);
}

}  // namespace kx
