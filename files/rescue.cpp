#include "files/rescue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/errors.h"
#include "files/names.h"

namespace kx {

namespace {

constexpr mode_t RESCUE_MODE = 0600;
constexpr mode_t STATE_FOLDER_MODE = 0700;
constexpr int MOST_NUMBERS = 10000;
const std::string SUFFIX = ".save";
const std::string NAMELESS = "edkx";

// A full disk still lets an empty file be made; its first write would fail.
bool roomFor(int fd) {
    struct statvfs room {};
    return fstatvfs(fd, &room) != 0 || room.f_bavail > 0;
}

// The first free "<stem>.save[.N]", or nothing with errno set when the
// folder cannot take a new file or has no room left for its text.
std::optional<RescueFile> createNumbered(const std::string& stem) {
    for (int n = 0; n < MOST_NUMBERS; ++n) {
        std::string path = stem + SUFFIX + (n == 0 ? std::string{} : "." + std::to_string(n));
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, RESCUE_MODE);
        if (fd >= 0 && roomFor(fd)) return RescueFile{fd, path};
        if (fd >= 0) {
            ::close(fd);
            unlink(path.c_str());
            errno = ENOSPC;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace

// $XDG_STATE_HOME/kovex/ (an absolute XDG_STATE_HOME only), else
// ~/.local/state/kovex/, created private where missing; empty when neither.
std::string stateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (state && state[0] == '/')
        base = state;
    else if (home && home[0] == '/')
        base = std::string{home} + "/.local/state";
    else
        return {};
    std::string folder = base + "/kovex/";
    for (std::size_t slash = 1; (slash = folder.find('/', slash)) != std::string::npos; ++slash)
        ::mkdir(folder.substr(0, slash).c_str(), STATE_FOLDER_MODE);
    return folder;
}

std::optional<RescueFile> tryCreateRescueFile(const std::string& path) {
    std::string stem = path.empty() ? NAMELESS : path;
    if (auto beside = createNumbered(stem)) return beside;
    int besideError = errno;
    std::string folder = stateFolder();
    if (!folder.empty())
        if (auto kept = createNumbered(folder + splitName(stem).base)) return kept;
    errno = besideError;
    return std::nullopt;
}

RescueFile createRescueFile(const std::string& path, Where where) {
    auto rescue = tryCreateRescueFile(path);
    if (!rescue) raiseFileError(errno, path.empty() ? NAMELESS : path, where);
    return *rescue;
}

}  // namespace kx
