#include "programs/settings_hint.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "console/error_words.h"
#include "console/terminal_safe.h"
#include "files/names.h"
#include "process/lookup.h"
#include "settings/settings.h"

namespace fs = std::filesystem;

namespace kx {

std::optional<std::string> defaultSettingsFile(const std::string& programDir) {
    for (fs::path candidate : {fs::path(programDir) / "../../share/kovex/Kx.Set", fs::path(programDir) / KX_DEMO_SETTINGS}) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return std::nullopt;
}

namespace {

// The stop was the settings file missing from the current folder, not any
// later failure in a folder that has lost it since (one removed under us).
bool settingsFileMissing(const std::string& errorWords) {
    const std::string settings = resolveFileName(SETTINGS_READ_NAME);
    return errorWords == fileErrorWords(settings, FILE_NOT_FOUND) && ::access(settings.c_str(), F_OK) != 0;
}

}  // namespace

void writeErrorLine(int status, const std::string& errorWords) {
    constexpr int ERROR_STOP = 1;
    if (status != ERROR_STOP) return;
    if (!settingsFileMissing(errorWords)) {
        // A file's name, which another user may have chosen, as the terminal may take it.
        std::fprintf(stderr, "%s: %s\n", programName().c_str(), terminalSafe(errorWords, false, true).c_str());
        return;
    }
    auto found = defaultSettingsFile(programDirectory());
    std::string copy = found ? "; copy the default one here: cp " + *found + " ." : "";
    std::fprintf(stderr, "%s: this folder has no %s%s\n", programName().c_str(), SETTINGS_READ_NAME, copy.c_str());
}

}  // namespace kx
