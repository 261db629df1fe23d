#include "process/screen_handover.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/process_services.h"
#include "console/run_error.h"
#include "process/exec.h"

namespace kx {
namespace {

constexpr const char* MEMORY_FILE_NAME = "kx-screen";
constexpr int SEALS = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

[[noreturn]] void raiseHandoverError(int error) { raiseError(resourceErrorCode(error)); }

bool writeAll(int fd, const Text& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A memory file of ours, sealed against change: never a descriptor that merely
// has the number named (a terminal, a file of the user's).
bool isSealedHandover(int fd) {
    if (::fcntl(fd, F_GET_SEALS) != SEALS) return false;
    char target[64] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && std::string_view(target, static_cast<std::size_t>(n)).starts_with(std::string("/memfd:") + MEMORY_FILE_NAME);
}

// Nothing for a file larger than any handover, which is never read.
std::optional<Text> readAll(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > HANDED_SCREEN_LIMIT)
        return std::nullopt;
    Text bytes(static_cast<std::size_t>(info.st_size), '\0');
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace

ScreenHandover::ScreenHandover(const HandedScreen& handed) {
    fd_ = ::memfd_create(MEMORY_FILE_NAME, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd_ < 0) raiseHandoverError(errno);
    if (!writeAll(fd_, handedScreenBytes(handed)) || ::fcntl(fd_, F_ADD_SEALS, SEALS) != 0) {
        const int error = errno;
        ::close(fd_);
        raiseHandoverError(error);
    }
    ::setenv(CARRIED_SCREEN_VARIABLE, handoverValue(::getpid(), fd_).c_str(), 1);
    ::fcntl(fd_, F_SETFD, 0);  // open across the exec that follows
}

ScreenHandover::~ScreenHandover() {
    ::close(fd_);
    ::unsetenv(CARRIED_SCREEN_VARIABLE);
}

std::optional<HandedScreen> takeHandedScreen() {
    const char* value = std::getenv(CARRIED_SCREEN_VARIABLE);
    auto fd = value ? handedDescriptor(value, ::getpid()) : std::nullopt;
    ::unsetenv(CARRIED_SCREEN_VARIABLE);
    if (!fd || !isSealedHandover(*fd)) return std::nullopt;
    auto bytes = readAll(*fd);
    ::close(*fd);
    return bytes ? handedScreenFrom(*bytes) : std::nullopt;
}

}  // namespace kx
