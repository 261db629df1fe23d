#include "mainmenu/main_menu.h"
#include "programs/run_on_terminal.h"

int main() { return kx::runOnTerminal(kx::runMainMenu); }
