#pragma once
// Key codes and key texts as the editor reads them.
#include "console/text.h"

namespace kx::edkey {

constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int ESCAPE = 27;

inline const Text INS{'\0', 'R'};
inline const Text DEL{'\0', 'S'};

// An extended key arrives as two characters: NUL and its scan code.
inline bool isExtended(const Text& key) { return key.size() == 2; }

// The code of a key text's first character; 0 for an extended key.
inline int codeOf(const Text& key) { return static_cast<unsigned char>(key.front()); }

}  // namespace kx::edkey
