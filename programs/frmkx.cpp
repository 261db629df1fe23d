/*
 * Runs the format module on the terminal, looking at no arguments.
 */
#include "modules/modules.h"
#include "programs/run_on_terminal.h"

int main() {
    return kx::runOnTerminal([](kx::Console& console) { kx::runModule(console, kx::formatModule()); });
}
