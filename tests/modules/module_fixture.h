#pragma once
// A module run headless in a fresh folder with the demo settings: the
// screen it waits on, and the texts it read and wrote there.
#include <functional>
#include <string>

#include "modules/module_context.h"
#include "modules/module_host.h"
#include "settings/settings.h"
#include "tests/support/headless.h"

namespace kx::test {

// The demo settings (white on blue menus, black on cyan prompts, yellow on
// blue frame) as Kx.Set in the current folder.
inline void writeDemoSettings() {
    writeFile("Kx.Set",
              " 15 \r\n 1 \r\n 0 \r\n 3 \r\n 14 \r\n 1 \r\n 1 \r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\n"
              "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\nedkx.exe\r\n");
}

// Types `text` as keys, one character each.
inline void type(Rig& rig, const std::string& text) {
    for (char c : text) rig.keys.add(Text(1, c));
}

// Picks menu entry `entry` and answers its prompt with `text` and Enter.
inline void answer(Rig& rig, const std::string& entry, const std::string& text) {
    rig.keys.add(Text(entry));
    type(rig, text);
    rig.keys.add(key::enter);
}

// Runs `module` on the keys given so far; the screen is what it waited on.
inline RunOutcome runModuleHeadless(Rig& rig, ModuleDefinition (*module)()) {
    return runHeadless(rig, [module](Console& console) { runModule(console, module()); });
}

}  // namespace kx::test
