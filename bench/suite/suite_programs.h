#pragma once
// The programs measured, the screens they are taken to and the keys that drive them.
#include <string>
#include <vector>

#include "bench/suite/watched_program.h"

namespace kx::bench {

namespace keys {
inline const std::string DOWN = "\x1b[B";
inline const std::string UP = "\x1b[A";
inline const std::string RIGHT = "\x1b[C";
inline const std::string PAGE_DOWN = "\x1b[6~";
inline const std::string PAGE_UP = "\x1b[5~";
inline const std::string HOME = "\x1b[H";
inline const std::string END = "\x1b[F";
inline const std::string BACKSPACE = "\x7f";
inline const std::string ESCAPE = "\x1b";
inline const std::string CTRL_Q = "\x11";
}  // namespace keys

// The last text of each screen, in the order the renderer sends its rows.
inline const std::string TITLE_SCREEN = "Press Control Key and Highlighted Letter";
inline const std::string EDIT_MENU = "Press Choice Number";
inline const std::string EDITING_SCREEN = "ESC:quit/save";
inline const std::string SEARCH_DIALOGUE = "Press ESCAPE to end search";
inline const std::string OPTIONS_MENU = "SET OPTIONS MENU";
inline const std::string MODULE_MENU = "Press choice number";

// The analysis modules: program name and the title of its menu.
struct Module {
    const char* program;
    const char* title;
};
inline constexpr Module MODULES[] = {
    {"frmkx", "FORMAT"}, {"kwkkx", "SEARCH"}, {"cdekx", "CODE"}, {"alfkx", "ALPHABETIZE"}, {"frqkx", "RANK"},
};

// A frame is complete once its last text has come and the output has been
// quiet this long; a key's output once the output has been quiet this long.
constexpr int FRAME_QUIET_MS = 100;
constexpr int KEY_QUIET_MS = 25;

std::vector<std::string> kovexCommand();
std::vector<std::string> editorCommand();
std::vector<std::string> optionsCommand();
// A program of the build's program folder by name; empty when it was not built.
std::vector<std::string> builtCommand(const std::string& program);
// vim without any settings, the yardstick for start-up.
std::vector<std::string> vimCommand(const std::string& file);

// edkx just started: choice 2, the name and Enter, sent at once as soon as it
// has started; returns the output up to the complete editing screen.
Output openText(WatchedProgram& editor, const std::string& file);

}  // namespace kx::bench
