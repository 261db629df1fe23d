/*
 * Flattens the terminal state into one text of three hex fields, modes, keys and pending bytes,
 * joined by colons, and rebuilds it from such a text, or returns nothing when a field does not
 * decode or fit.
 */
#include "terminal/carried_terminal.h"

#include <cstring>

#include "console/handed_screen.h"
#include "console/hex_text.h"

namespace kx {
namespace {

constexpr char SEPARATOR = ':';

// Key texts one after the other; an extended key is NUL and its scan code.
std::deque<Text> splitKeys(const Text& joined) {
    std::deque<Text> keys;
    // The step is the size of the key just pushed, so "a", NUL, "H", "b" splits into three keys; a
    // NUL at the very end yields a one-byte key.
    for (std::size_t i = 0; i < joined.size(); i += keys.back().size())
        keys.push_back(joined.substr(i, joined[i] == '\0' ? 2 : 1));
    return keys;
}

}  // namespace

Text carryTerminal(const CarriedTerminal& terminal) {
    Text keys;
    for (const Text& key : terminal.keys) {
        // Stops at the first key that would not fit, so no key is halved and none after a gap is
        // kept.
        if (keys.size() + key.size() > HANDED_KEY_BYTES) break;
        keys += key;
    }
    const std::string_view modes(reinterpret_cast<const char*>(&terminal.shell), sizeof terminal.shell);
    return toHex(modes) + SEPARATOR + toHex(keys) + SEPARATOR + toHex(terminal.pending);
}

std::optional<CarriedTerminal> carriedTerminalFrom(const Text& text) {
    const auto first = text.find(SEPARATOR);
    const auto second = first == Text::npos ? Text::npos : text.find(SEPARATOR, first + 1);
    if (second == Text::npos) return std::nullopt;
    const std::string_view all(text);
    auto modes = fromHex(all.substr(0, first));
    auto keys = fromHex(all.substr(first + 1, second - first - 1));
    auto pending = fromHex(all.substr(second + 1));
    // The modes are raw struct bytes, so their exact size must be checked before the memcpy below.
    if (!modes || modes->size() != sizeof(termios) || !keys || !pending) return std::nullopt;
    CarriedTerminal terminal;
    terminal.keys = splitKeys(*keys);
    if (!terminal.keys.empty() && terminal.keys.back() == Text(1, '\0')) return std::nullopt;  // cut short
    std::memcpy(&terminal.shell, modes->data(), sizeof terminal.shell);
    terminal.pending = std::move(*pending);
    return terminal;
}

}  // namespace kx
