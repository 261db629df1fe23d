/*
 * Carries the screen and the terminal's state through an exec in a sealed memory file, named by
 * process id and descriptor number in one environment variable. The constructor writes, seals and
 * then names the file. An exec keeps the process id, so takeHandedScreen in the next program can
 * match it against its own, check the file and read it back. A mismatch gives nothing, not an
 * error.
 */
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
#include "host/whole_io.h"
#include "process/exec.h"

namespace kx {
namespace {

constexpr const char* MEMORY_FILE_NAME = "kx-screen";
constexpr int SEALS = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

[[noreturn]] void raiseHandoverError(int error) { raiseError(resourceErrorCode(error)); }

// A memory file of ours, sealed against change: never a descriptor that merely
// has the number named (a terminal, a file of the user's).
bool isSealedHandover(int fd) {
    // Must be exactly the set the constructor adds; a closed descriptor or one without seals gives
    // -1 and fails too.
    if (::fcntl(fd, F_GET_SEALS) != SEALS) return false;
    char target[64] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    // Linux shows the link as "/memfd:kx-screen (deleted)", so only its start is compared.
    return n > 0 && std::string_view(target, static_cast<std::size_t>(n)).starts_with(std::string("/memfd:") + MEMORY_FILE_NAME);
}

// Nothing for a file larger than any handover, which is never read.
std::optional<Text> readAll(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > HANDED_SCREEN_LIMIT)
        return std::nullopt;
    Text bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // Reads from position 0, whatever offset the descriptor kept across the exec.
    if (preadAll(fd, bytes.data(), bytes.size(), 0, got) != 0 || got != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

ScreenHandover::ScreenHandover(const HandedScreen& handed)
    : fd_(::memfd_create(MEMORY_FILE_NAME, MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
    if (!fd_.valid()) raiseHandoverError(errno);
    if (int error = writeAll(fd_.get(), handedScreenBytes(handed))) raiseHandoverError(error);
    // Sealing comes after the write, which F_SEAL_WRITE would refuse, and before the variable is
    // set, so a failure leaves nothing named.
    if (::fcntl(fd_.get(), F_ADD_SEALS, SEALS) != 0) raiseHandoverError(errno);
    ::setenv(CARRIED_SCREEN_VARIABLE, handoverValue(::getpid(), fd_.get()).c_str(), 1);
    ::fcntl(fd_.get(), F_SETFD, 0);  // open across the exec that follows
}

ScreenHandover::~ScreenHandover() { ::unsetenv(CARRIED_SCREEN_VARIABLE); }

std::optional<HandedScreen> takeHandedScreen() {
    const char* value = std::getenv(CARRIED_SCREEN_VARIABLE);
    // Parsed before unsetenv, after which `value` may no longer be read.
    auto fd = value ? handedDescriptor(value, ::getpid()) : std::nullopt;
    ::unsetenv(CARRIED_SCREEN_VARIABLE);
    if (!fd || !isSealedHandover(*fd)) return std::nullopt;
    // Ownership starts here: a descriptor that failed the check is not ours and stays open.
    const UniqueFd handover(*fd);
    auto bytes = readAll(handover.get());
    return bytes ? handedScreenFrom(*bytes) : std::nullopt;
}

}  // namespace kx
