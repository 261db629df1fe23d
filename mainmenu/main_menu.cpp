// kovex: read the settings, show the title screen, hand command keys to the bar.
#include "mainmenu/main_menu.h"

#include "commandbar/command_bar.h"
#include "console/key_polling.h"
#include "mainmenu/title_screen.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

// Polls until a command key comes; every other key beeps and changes nothing.
int readCommandKey(Console& console) {
    for (;;) {
        const Text mainKey = pollKey(console);
        const int mainKeyCode = charCode(mainKey);
        if (isCommandCode(mainKeyCode)) return mainKeyCode;
        console.beep();
    }
}

}  // namespace

void runMainMenu(Console& console) {
    console.initConsole();
    const Settings settings = loadSettings(console);
    setMenuColors(console, settings);
    console.clearScreen();
    console.closeAllFiles();
    const CommandHost host{settings, true, {}};
    runFromRestartPoint([&] {
        drawFrameAndBar(console, settings);
        drawMenuBox(console, settings);
        drawTitleScreen(console, settings);
        runCommand(console, host, readCommandKey(console));
    });
}

}  // namespace kx
