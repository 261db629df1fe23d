#include "files/rescue.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "files/errors.h"
#include "files/names.h"

namespace kx {

namespace {

constexpr mode_t RESCUE_MODE = 0600;
constexpr mode_t STATE_FOLDER_MODE = 0700;
constexpr int MOST_NUMBERS = 10000;
const Text SUFFIX = ".save";
const Text NAMELESS = "edkx";

// The first free "<stem>.save[.N]", or nothing with errno set when the
// folder cannot take a new file.
std::optional<RescueFile> createNumbered(const Text& stem) {
    for (int n = 0; n < MOST_NUMBERS; ++n) {
        Text path = stem + SUFFIX + (n == 0 ? Text{} : "." + std::to_string(n));
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, RESCUE_MODE);
        if (fd >= 0) return RescueFile{fd, path};
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// $XDG_STATE_HOME/kovex/ (an absolute XDG_STATE_HOME only), else
// ~/.local/state/kovex/, created private where missing; empty when neither.
Text stateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    Text base;
    if (state && state[0] == '/')
        base = state;
    else if (home && home[0] == '/')
        base = Text{home} + "/.local/state";
    else
        return {};
    Text folder = base + "/kovex/";
    for (std::size_t slash = 1; (slash = folder.find('/', slash)) != Text::npos; ++slash)
        ::mkdir(folder.substr(0, slash).c_str(), STATE_FOLDER_MODE);
    return folder;
}

}  // namespace

RescueFile createRescueFile(const Text& name, Where where) {
    Text stem = name.empty() ? NAMELESS : name;
    if (auto beside = createNumbered(stem)) return *beside;
    int besideError = errno;
    Text folder = stateFolder();
    if (!folder.empty())
        if (auto kept = createNumbered(folder + splitName(stem).base)) return *kept;
    raiseFileError(besideError, stem, where);
}

}  // namespace kx
