#pragma once
// The sequences that put back the terminal modes the screen model assumes,
// whatever a child (or a program killed outright) left set: the main screen,
// no mouse or focus reports, no bracketed paste, normal cursor and keypad
// keys, replace mode, absolute origin, auto-wrap, the whole screen scrolling,
// the default attribute and a visible cursor.
#include <array>
#include <string_view>

namespace kx {
namespace resets_detail {

template <std::size_t... N>
constexpr auto join(const char (&... parts)[N]) {
    std::array<char, (N + ...) - sizeof...(N)> joined{};
    std::size_t at = 0;
    for (std::string_view part : {std::string_view(parts, N - 1)...})
        for (char c : part) joined[at++] = c;
    return joined;
}

// These three home the cursor (or put back one saved long ago).
inline constexpr char CURSOR_MOVING[] = "\x1b[?1049l\x1b[?6l\x1b[r";
inline constexpr char IN_PLACE[] =
    "\x1b[?9l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1004l"
    "\x1b[?2004l\x1b[?1l\x1b>\x1b[4l\x1b[?7h\x1b[0m\x1b[?25h";
inline constexpr char CANCEL[] = "\x18";  // CAN: ends a sequence cut off half-way
inline constexpr char BELOW_THE_SCREEN[] = "\x1b[25;1H\r\n";

inline constexpr auto ALL = join(CURSOR_MOVING, IN_PLACE);
inline constexpr auto LOST = join(CANCEL, CURSOR_MOVING, IN_PLACE, BELOW_THE_SCREEN);

constexpr std::string_view view(const auto& joined) { return {joined.data(), joined.size()}; }

}  // namespace resets_detail

// Every reset; the cursor is left at an unknown place.
inline constexpr std::string_view TERMINAL_RESETS = resets_detail::view(resets_detail::ALL);
// The resets that leave the cursor where it is.
inline constexpr std::string_view IN_PLACE_RESETS = resets_detail::IN_PLACE;
// The others, which home it.
inline constexpr std::string_view CURSOR_MOVING_RESETS = resets_detail::CURSOR_MOVING;
// For a terminal given up on (a signal ends the program, or it stops): a
// sequence cut off is ended, every reset, and the cursor on a new line below
// the 25 rows, so that the shell's prompt never lands inside the frame.
inline constexpr std::string_view LOST_TERMINAL_RESETS = resets_detail::view(resets_detail::LOST);

}  // namespace kx
