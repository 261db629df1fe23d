#include "editor/editor_program.h"
#include "console/terminal_host.h"

int main() { return kx::runOnTerminal(kx::runEditorProgram); }
