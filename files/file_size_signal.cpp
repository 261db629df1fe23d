/*
 * Compares a size with the process's soft file-size limit, and gives SIGXFSZ an empty handler.
 */
#include "files/file_size_signal.h"

#include <sys/resource.h>

#include <csignal>

namespace kx {

namespace {

void ignoreInHandler(int) {}

}  // namespace

bool pastFileSizeLimit(std::uint64_t size) {
    rlimit limit{};
    // A failed query counts as not past; with a limit of 1024, size 1024 is within it.
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

void catchFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = ignoreInHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace kx
