#pragma once
// An analysis module as a host of the command bar: start-up, its menu as the
// restart point, the panel of what is in force, and Escape back to the suite.
#include <functional>
#include <vector>

#include "modules/module_context.h"

namespace kx {

struct ModuleChoice {
    const char* text;  // "<1> Texts": the digit is the choice's key
    std::function<void(ModuleContext&)> run;
};

struct ModuleDefinition {
    const char* title;  // on the frame's top edge
    std::vector<ModuleChoice> choices;  // in the order shown
    bool showsStopList = false;    // the panel shows the stop list and minimum length
    bool showsLetterCase = false;  // the panel shows whether letter case counts
};

// The module file Escape transfers to: the suite's title screen.
inline constexpr const char* SUITE_MODULE = "kovex.exe";

// Never returns: the program ends, transfers, or stops with an error.
[[noreturn]] void runModule(Console& console, const ModuleDefinition& module);

// The menu and its panel, as drawn at the restart point (used by tests too).
void drawModuleMenu(ModuleContext& ctx, const ModuleDefinition& module);

// The panel drawn afresh, once an entry has put something in force, so that
// it shows what the module works on while it asks for more.
void showInForce(ModuleContext& ctx);

}  // namespace kx
