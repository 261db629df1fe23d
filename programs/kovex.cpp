#include "mainmenu/main_menu.h"
#include "console/terminal_host.h"

int main() { return kx::runOnTerminal(kx::runMainMenu); }
