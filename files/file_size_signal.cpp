/*
 * Installs an empty SIGXFSZ handler for the whole process; call it before any write that may pass
 * the limit.
 */
#include "files/file_size_signal.h"

#include <csignal>

namespace kx {

namespace {

void ignoreInHandler(int) {}

}  // namespace

void catchFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = ignoreInHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace kx
