/*
 * Runs the main menu on the terminal, unless the first argument asks only for usage or version.
 */
#include "mainmenu/main_menu.h"
#include "programs/run_on_terminal.h"
#include "programs/usage.h"

int main(int argc, char** argv) {
    if (auto status = kx::answerUsageRequest(argc, argv, {"kovex", "The KOVEX suite's main menu: text preparation and analysis.", "kovex(1)"}))
        return *status;
    return kx::runOnTerminal(kx::runMainMenu);
}
