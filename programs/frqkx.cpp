/*
 * Answers a usage or version request, or else runs the rank module on the terminal through a
 * lambda that supplies the module.
 */
#include "modules/modules.h"
#include "programs/run_on_terminal.h"
#include "programs/usage.h"

int main(int argc, char** argv) {
    if (auto status = kx::answerUsageRequest(argc, argv, {"frqkx", "RANK, the KOVEX module that ranks the words of texts by frequency.", "kovex-analysis(7)"}))
        return *status;
    return kx::runOnTerminal([](kx::Console& console) { kx::runModule(console, kx::rankModule()); });
}
