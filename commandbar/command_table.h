/*
 * Each row ties the key code of a Control letter to its label, split after the first letter, and
 * to what choosing it does: hand over to a module, run a child or end the program.
 */
#pragma once
// The nine commands in their order on the bar.
#include <array>

#include "console/keys.h"

namespace kx {

enum class CommandKind { Transfer, Child, End };

struct CommandEntry {
    int code;
    const char* letter;
    // Trailing blanks are the gap before the next word on the bar, so the last row has none.
    const char* rest;
    CommandKind kind;
    // Null in Child and End rows, so test kind before making a Text of it.
    const char* target;  // module file for transfers; nothing for the others
};

inline constexpr int CODE_SEARCH = control::of('S');
inline constexpr int CODE_DOS = control::of('D');

inline constexpr std::array<CommandEntry, 9> COMMAND_TABLE{{
    {control::of('F'), "F", "ORMAT   ", CommandKind::Transfer, "frmKx.tbc"},
    {control::of('S'), "S", "EARCH   ", CommandKind::Transfer, "kwkkx.tbc"},
    {control::of('C'), "C", "ODE   ", CommandKind::Transfer, "cdeKx.TBC"},
    {control::of('A'), "A", "LPHABETIZE   ", CommandKind::Transfer, "alfKx.tbc"},
    {control::of('R'), "R", "ANK   ", CommandKind::Transfer, "FrqKx.tbc"},
    {control::of('E'), "E", "DIT   ", CommandKind::Child, nullptr},
    {control::of('D'), "D", "OS   ", CommandKind::Child, nullptr},
    {control::of('P'), "P", "ATH   ", CommandKind::Transfer, "pthkx.tbc"},
    {control::of('Q'), "Q", "UIT", CommandKind::End, nullptr},
}};

}  // namespace kx
