#include "options/options_program.h"
#include "programs/run_on_terminal.h"

int main() { return kx::runOnTerminal(kx::runOptionsProgram); }
