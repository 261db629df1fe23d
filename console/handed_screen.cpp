/*
 * Packs a screen and a terminal state into one byte string and unpacks it again, and writes and
 * reads the short text naming a process and descriptor. Packing and unpacking must agree on the
 * tag and the length's byte order. Both readers answer malformed input with nothing.
 */
#include "console/handed_screen.h"

#include <charconv>
#include <cstdint>

namespace kx {

namespace {

constexpr std::string_view TAG = "kxh1";
constexpr std::size_t LENGTH_BYTES = 4;
constexpr char SEPARATOR = ':';

// Takes a leading number off `rest`, leaving what follows for the caller to check; on failure
// `rest` is unchanged.
std::optional<long> numberFrom(std::string_view& rest) {
    long number = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc{} || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return number;
}

}  // namespace

// The tag, the screen's length in four bytes (least significant first), the
// screen, then the terminal's state to the end.
Text handedScreenBytes(const HandedScreen& handed) {
    Text bytes(TAG);
    // A screen of 300 bytes gives 44, 1, 0, 0.
    for (std::size_t i = 0; i < LENGTH_BYTES; ++i) bytes.push_back(static_cast<char>((handed.screen.size() >> (8 * i)) & 0xff));
    return bytes + handed.screen + handed.terminal;
}

std::optional<HandedScreen> handedScreenFrom(std::string_view bytes) {
    if (bytes.size() < TAG.size() + LENGTH_BYTES || bytes.size() > HANDED_SCREEN_LIMIT || !bytes.starts_with(TAG))
        return std::nullopt;
    bytes.remove_prefix(TAG.size());
    std::size_t screenSize = 0;
    for (std::size_t i = 0; i < LENGTH_BYTES; ++i)
        screenSize |= std::size_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
    bytes.remove_prefix(LENGTH_BYTES);
    // Without this check the second substr would throw; equal sizes leave the terminal empty.
    if (screenSize > bytes.size()) return std::nullopt;
    return HandedScreen{Text(bytes.substr(0, screenSize)), Text(bytes.substr(screenSize))};
}

Text handoverValue(long pid, int fd) { return std::to_string(pid) + SEPARATOR + std::to_string(fd); }

std::optional<int> handedDescriptor(std::string_view value, long pid) {
    auto named = numberFrom(value);
    if (!named || *named != pid || !value.starts_with(SEPARATOR)) return std::nullopt;
    value.remove_prefix(1);
    auto fd = numberFrom(value);
    // For pid 12, "12:5" gives 5, but "12:5x" leaves text over and is refused.
    if (!fd || !value.empty() || *fd < 0 || *fd > INT32_MAX) return std::nullopt;
    return static_cast<int>(*fd);
}

}  // namespace kx
