/*
 * Runs a command in a terminal session and times its output. Reads go through one private method
 * that also feeds the new bytes to the screen model, so waiting for a text means looking at the
 * screen, not at the raw bytes. A program that ends during a read raises an exception.
 */
#include "bench/suite/watched_program.h"

#include <stdexcept>

namespace kx::bench {
namespace {

constexpr auto PATIENCE = std::chrono::seconds(10);
constexpr int END_PATIENCE_MS = 5000;

}  // namespace

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

WatchedProgram::WatchedProgram(const std::vector<std::string>& command, const std::filesystem::path& folder)
    : started_(Clock::now()), session_(command, folder) {}

long WatchedProgram::read(std::string& into, int timeoutMs) {
    // `into` may already hold bytes the screen has had, so only the part after the old length is
    // fed.
    const std::size_t had = into.size();
    const long got = session_.readSome(into, timeoutMs);
    if (got < 0) throw std::runtime_error("the program ended unexpectedly");
    screen_.feed(std::string_view(into).substr(had));
    return got;
}

void WatchedProgram::awaitFirstBytes() {
    std::string bytes;
    const auto limit = Clock::now() + PATIENCE;
    while (read(bytes, 100) == 0)
        if (Clock::now() > limit) throw std::runtime_error("the program wrote nothing");
}

Output WatchedProgram::awaitText(const std::string& text, int quietMs) {
    // The time starts as that of the call, and stands if no byte comes.
    Output output{{}, Clock::now()};
    const auto limit = Clock::now() + PATIENCE;
    for (;;) {
        // Checked before each read: once the text shows, a read must stay empty for quietMs before
        // the output counts as finished.
        const bool seen = screen_.shows(text);
        if (read(output.bytes, seen ? quietMs : 100) > 0)
            output.lastByte = Clock::now();
        else if (seen)
            return output;
        if (Clock::now() > limit) throw std::runtime_error("the program never showed \"" + text + "\"");
    }
}

std::size_t WatchedProgram::collect(int timeoutMs) {
    std::string bytes;
    read(bytes, timeoutMs);
    return bytes.size();
}

void WatchedProgram::end(const std::string& keys) {
    session_.send(keys);
    if (!awaitEnd(END_PATIENCE_MS)) throw std::runtime_error("the program did not end");
}

std::optional<int> WatchedProgram::awaitEnd(int timeoutMs) {
    if (!session_.waitForEnd(timeoutMs)) return std::nullopt;
    return session_.status();
}

}  // namespace kx::bench
