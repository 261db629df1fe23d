/*
 * Runs the line editor on the terminal, unless the first argument asks only for usage or version.
 */
#include "editor/editor_program.h"
#include "programs/run_on_terminal.h"
#include "programs/usage.h"

int main(int argc, char** argv) {
    if (auto status = kx::answerUsageRequest(argc, argv, {"edkx", "The KOVEX line editor, for text files of up to 2000 lines.", "edkx(1)"}))
        return *status;
    return kx::runOnTerminal(kx::runEditorProgram);
}
