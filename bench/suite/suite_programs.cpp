#include "bench/suite/suite_programs.h"

namespace kx::bench {

std::vector<std::string> kovexCommand() { return {(programFolder() / "kovex").string()}; }

std::vector<std::string> editorCommand() { return {(programFolder() / "edkx").string()}; }

std::vector<std::string> optionsCommand() { return {(programFolder() / "pthkx").string()}; }

std::vector<std::string> builtCommand(const std::string& program) {
    const std::filesystem::path path = programFolder() / program;
    if (!std::filesystem::exists(path)) return {};
    return {path.string()};
}

std::vector<std::string> vimCommand(const std::string& file) { return {"/usr/bin/vim", "-u", "NONE", "-N", file}; }

Output openText(WatchedProgram& editor, const std::string& file) {
    // Keys sent before the program has set up its terminal would be flushed with the old modes.
    editor.awaitFirstBytes();
    editor.send("2" + file + "\r");
    return editor.awaitText(EDITING_SCREEN, FRAME_QUIET_MS);
}

}  // namespace kx::bench
