#pragma once
// The keys as the console reads them. A typed key is one character: its
// code page 437 code, or a control code. An extended key is two: NUL and
// the PC keyboard's scan code.
#include "console/text.h"

namespace kx {

// The control codes of typed keys.
namespace control {
inline constexpr int BACKSPACE = 8;
inline constexpr int TAB = 9;
inline constexpr int ENTER = 13;
inline constexpr int ESCAPE = 27;
inline constexpr int BREAK = 28;   // Ctrl+backslash
inline constexpr int RUBOUT = 127; // what most terminals send for Backspace

// The code of Ctrl and a letter: 17 for Ctrl+Q.
constexpr int of(char letter) { return letter & 0x1f; }
}  // namespace control

// The scan codes of the extended keys.
namespace scan {
inline constexpr int CTRL_AT = 3;
inline constexpr int ALT_BACKSPACE = 14;
inline constexpr int SHIFT_TAB = 15;
inline constexpr int ALT_ENTER = 28;
inline constexpr int F1 = 59;  // F2 to F10 follow
inline constexpr int HOME = 71;
inline constexpr int UP = 72;
inline constexpr int PAGE_UP = 73;
inline constexpr int LEFT = 75;
inline constexpr int RIGHT = 77;
inline constexpr int END = 79;
inline constexpr int DOWN = 80;
inline constexpr int PAGE_DOWN = 81;
inline constexpr int INS = 82;
inline constexpr int DEL = 83;
inline constexpr int F11 = 133;
inline constexpr int F12 = 134;
inline constexpr int ALT_TAB = 165;
}  // namespace scan

// The key texts.
namespace key {
inline Text extended(int scanCode) { return Text{'\0', static_cast<char>(scanCode)}; }
inline Text typed(int code) { return Text(1, static_cast<char>(code)); }
inline Text ctrl(char letter) { return typed(control::of(letter)); }

inline const Text up = extended(scan::UP);
inline const Text down = extended(scan::DOWN);
inline const Text left = extended(scan::LEFT);
inline const Text right = extended(scan::RIGHT);
inline const Text home = extended(scan::HOME);
inline const Text end = extended(scan::END);
inline const Text pageUp = extended(scan::PAGE_UP);
inline const Text pageDown = extended(scan::PAGE_DOWN);
inline const Text ins = extended(scan::INS);
inline const Text del = extended(scan::DEL);
inline const Text f1 = extended(scan::F1);
inline const Text enter = typed(control::ENTER);
inline const Text esc = typed(control::ESCAPE);
inline const Text backspace = typed(control::BACKSPACE);

inline bool isExtended(const Text& key) { return key.size() == 2 && key[0] == '\0'; }
// The scan code of an extended key; 0 for a typed one.
inline int scanOf(const Text& key) { return isExtended(key) ? static_cast<unsigned char>(key[1]) : 0; }
// The code of a typed key; 0 for an extended key or none.
inline int codeOf(const Text& key) { return key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0; }
}  // namespace key

}  // namespace kx
