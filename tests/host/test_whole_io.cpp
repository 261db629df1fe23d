// The whole-run write and read loops against scripted calls: short transfers
// go on where they stopped, an interruption is retried, a write of nothing is a
// full disk whatever errno held before, and a read stops only at the end.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "host/whole_io.h"

namespace kx {
namespace {

// What each call does: a count of bytes to take (at most what is asked), or,
// when negative, the error number it fails with.
std::vector<int> g_script;
std::size_t g_step = 0;
std::string g_file;  // what the writes gave, or what the reads read from

ssize_t step(std::size_t asked) {
    if (g_step >= g_script.size()) return static_cast<ssize_t>(asked);
    const int next = g_script[g_step++];
    if (next < 0) {
        errno = -next;
        return -1;
    }
    return static_cast<ssize_t>(std::min<std::size_t>(asked, static_cast<std::size_t>(next)));
}

ssize_t scriptedWrite(int, const void* bytes, std::size_t count) {
    const ssize_t n = step(count);
    if (n > 0) g_file.append(static_cast<const char*>(bytes), static_cast<std::size_t>(n));
    return n;
}

ssize_t scriptedPread(int, void* into, std::size_t count, off_t offset) {
    const auto at = static_cast<std::size_t>(offset);
    const std::size_t left = at < g_file.size() ? g_file.size() - at : 0;
    const ssize_t n = step(std::min(count, left));
    if (n > 0) std::memcpy(into, g_file.data() + at, static_cast<std::size_t>(n));
    return n;
}

void startScript(std::vector<int> script, std::string file = "") {
    g_script = std::move(script);
    g_step = 0;
    g_file = std::move(file);
}

TEST(WriteAll, GoesOnAfterShortWritesAndInterruptionsAndNamesAFailure) {
    const std::string bytes = "0123456789";
    const struct {
        const char* name;
        std::vector<int> script;
        int error;
        std::size_t written;
    } cases[] = {
        {"at once", {}, 0, 10},
        {"short writes", {3, 1, 4}, 0, 10},
        {"interrupted", {-EINTR, 2, -EINTR}, 0, 10},
        {"nothing written after a start", {4, 0}, ENOSPC, 4},
        {"a media error", {6, -EIO}, EIO, 6},
        {"a full disk at once", {-ENOSPC}, ENOSPC, 0},
    };
    for (const auto& c : cases) {
        startScript(c.script);
        errno = EBADF;  // left by an earlier call: never the answer
        std::size_t written = 99;
        EXPECT_EQ(writeAll(3, bytes, written, scriptedWrite), c.error) << c.name;
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(g_file, bytes.substr(0, c.written)) << c.name;
    }
}

TEST(PreadAll, ReadsOnFromWhereItStoppedUntilTheEndOfTheFile) {
    const std::string file = "abcdefghij";
    const struct {
        const char* name;
        std::vector<int> script;
        std::uint64_t offset;
        std::size_t length;
        int error;
        std::string read;
    } cases[] = {
        {"at once", {}, 0, 10, 0, "abcdefghij"},
        {"short reads from an offset", {2, 1}, 4, 5, 0, "efghi"},
        {"interrupted", {-EINTR, 3, -EINTR}, 0, 6, 0, "abcdef"},
        {"past the end", {}, 7, 8, 0, "hij"},
        {"at the end", {}, 10, 4, 0, ""},
        {"a media error", {2, -EIO}, 0, 10, EIO, "ab"},
    };
    for (const auto& c : cases) {
        startScript(c.script, file);
        std::string into(c.length, '\0');
        std::size_t got = 99;
        EXPECT_EQ(preadAll(3, into.data(), c.length, c.offset, got, scriptedPread), c.error) << c.name;
        EXPECT_EQ(into.substr(0, got), c.read) << c.name;
    }
}

}  // namespace
}  // namespace kx
