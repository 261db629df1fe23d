#include "programs/settings_hint.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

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

void writeErrorLine(int status, const std::string& errorWords) {
    constexpr int ERROR_STOP = 1;
    if (status != ERROR_STOP) return;
    if (::access(resolveFileName(SETTINGS_READ_NAME).c_str(), F_OK) == 0) {
        std::fprintf(stderr, "%s: %s\n", programName().c_str(), errorWords.c_str());
        return;
    }
    auto found = defaultSettingsFile(programDirectory());
    std::string copy = found ? "; copy the default one here: cp " + *found + " ." : "";
    std::fprintf(stderr, "%s: this folder has no %s%s\n", programName().c_str(), SETTINGS_READ_NAME, copy.c_str());
}

}  // namespace kx
