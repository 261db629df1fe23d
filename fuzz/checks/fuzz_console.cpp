/*
 * Gives out the queued keys in order, and throws CheckFailure for whatever a check must not reach.
 */
#include "fuzz/checks/fuzz_console.h"

#include "fuzz/checks/fuzz_check.h"

namespace kx::fuzz {

std::optional<Text> FuzzKeys::poll(int timeoutMs) {
    if (keys_.empty()) {
        // A zero timeout only looks, so an empty queue answers it with nothing.
        if (timeoutMs != 0) throw CheckFailure("waits for a key the input does not give");
        return std::nullopt;
    }
    Text key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void NoProcesses::transfer(const Text&, const Text&, Where) { throw CheckFailure("transfer reached"); }

bool NoProcesses::runChild(const Text&, Where) { throw CheckFailure("child command reached"); }

}  // namespace kx::fuzz
