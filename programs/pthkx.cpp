/*
 * Runs the options program on the terminal, unless the first argument asks only for usage or
 * version.
 */
#include "options/options_program.h"
#include "programs/run_on_terminal.h"
#include "programs/usage.h"

int main(int argc, char** argv) {
    if (auto status = kx::answerUsageRequest(argc, argv, {"pthkx", "The KOVEX options: colours, supplemental paths and the editor.", "pthkx(1)"}))
        return *status;
    return kx::runOnTerminal(kx::runOptionsProgram);
}
