#pragma once
// The nine commands in their order on the bar.
#include <array>

namespace kx {

enum class CommandKind { Transfer, Child, End };

struct CommandEntry {
    int code;
    const char* letter;
    const char* rest;
    CommandKind kind;
    const char* target;  // module file for transfers; nothing for the others
};

inline constexpr int CODE_SEARCH = 19;
inline constexpr int CODE_DOS = 4;

inline constexpr std::array<CommandEntry, 9> COMMAND_TABLE{{
    {6, "F", "ORMAT   ", CommandKind::Transfer, "frmKx.tbc"},
    {19, "S", "EARCH   ", CommandKind::Transfer, "kwkkx.tbc"},
    {3, "C", "ODE   ", CommandKind::Transfer, "cdeKx.TBC"},
    {1, "A", "LPHABETIZE   ", CommandKind::Transfer, "alfKx.tbc"},
    {18, "R", "ANK   ", CommandKind::Transfer, "FrqKx.tbc"},
    {5, "E", "DIT   ", CommandKind::Child, nullptr},
    {4, "D", "OS   ", CommandKind::Child, nullptr},
    {16, "P", "ATH   ", CommandKind::Transfer, "pthkx.tbc"},
    {17, "Q", "UIT", CommandKind::End, nullptr},
}};

}  // namespace kx
