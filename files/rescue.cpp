/*
 * Finds a place for a rescue copy, creates it there under a free number, and later finds such
 * copies again. rescuePlaceFor turns a path or a resolved file into a RescuePlace, which
 * writeRescueFile uses to try beside the file first and then the state folder. Both attempts go
 * through createNumbered and fill, so a copy has the same naming and the same cleanup in either
 * place. Errors travel as errno values until writeRescueFile raises one. rescueCopiesOf rebuilds
 * the same stems to list what earlier calls left behind.
 */
#include "files/rescue.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>

#include "files/errors.h"
#include "files/file_size_signal.h"
#include "files/names.h"
#include "files/system_calls.h"
#include "host/planted.h"
#include "host/whole_io.h"

namespace kx {

namespace {

constexpr mode_t RESCUE_MODE = 0600;
constexpr mode_t OTHERS_WRITE = S_IWGRP | S_IWOTH;
constexpr int MOST_NUMBERS = 10000;
const std::string SUFFIX = ".save";
const std::string NAMELESS = "edkx";
const std::string STATE_PART = "/.local/state/kovex";

// Number 0 has no digits: stem "a" gives "a.save" for 0 and "a.save.1" for 1. isNumbered must
// accept whatever this builds.
std::string numbered(const std::string& stem, int n) {
    return stem + SUFFIX + (n == 0 ? std::string{} : "." + std::to_string(n));
}

// The first free "<stem>.save[.N]" in `folder`, or nothing with errno set
// when the folder cannot take a new file.
std::optional<RescueFile> createNumbered(int folder, const std::string& stem, const std::string& shownStem) {
    for (int n = 0; n < MOST_NUMBERS; ++n) {
        std::string name = numbered(stem, n);
        // O_EXCL makes the check for a free name and the creation one step, so an existing entry,
        // even a dangling link, is never opened or overwritten.
        UniqueFd fd(fileSystemCalls().openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                             RESCUE_MODE));
        if (fd.valid()) {
            RescueFile made{};
            // The copy gets its own descriptor of the folder, because the caller's may be closed
            // before fill needs it to remove a failed copy.
            made.file.folder = UniqueFd(fcntl(folder, F_DUPFD_CLOEXEC, 0));
            made.file.name = name;
            made.file.path = numbered(shownStem, n);
            made.fd = std::move(fd);
            return made;
        }
        // Only a taken name is worth another number; any other error would meet the next name too.
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// "<stem>.save", or "<stem>.save.N" with N a number.
bool isNumbered(const std::string& entry, const std::string& stem) {
    if (!entry.starts_with(stem + SUFFIX)) return false;
    std::string rest = entry.substr(stem.size() + SUFFIX.size());
    if (rest.empty()) return true;
    // The size test rejects a bare "a.save.", which all_of would otherwise accept over an empty
    // range.
    return rest.size() > 1 && rest[0] == '.' &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// When the working directory cannot be read, the relative path comes back unchanged.
std::string absolute(const std::string& path) {
    if (path.starts_with('/')) return path;
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? std::string{here} + "/" + path : path;
}

std::string pathIn(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

enum StateCandidate { FROM_XDG, FROM_HOME, FROM_PASSWD, CANDIDATES };

// One place the state folder may be, if that source names one. The passwd
// entry is looked up (through NSS: sockets, files) only when asked for.
std::optional<std::string> stateCandidate(StateCandidate which) {
    if (which == FROM_XDG) {
        const char* state = std::getenv("XDG_STATE_HOME");
        // A relative value counts as unset, and the search goes on to the next source.
        if (state && state[0] == '/') return std::string{state} + "/kovex";
    } else if (which == FROM_HOME) {
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/') return home + STATE_PART;
    } else if (const passwd* user = getpwuid(geteuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
        return user->pw_dir + STATE_PART;
    }
    return std::nullopt;
}

// The folder must belong to the effective user, with neither group nor others able to write to it.
bool usableStateFolder(const ResolvedFile& folder) {
    return folder.error == 0 && !plantedLinkOnWay(folder) && folder.folderInfo.st_uid == geteuid() &&
           (folder.folderInfo.st_mode & OTHERS_WRITE) == 0;
}

// A name that is a folder (a new file named after one) still has a place
// beside it: in the folder that holds it, as its own name.
ResolvedFile walkBesideFolder(const std::string& named) {
    // "a/b" gives parent "a" and name "b"; "/b" keeps the slash as its parent; a plain "b" is
    // looked for in ".".
    const auto cut = named.find_last_of('/');
    const std::string parent = cut == std::string::npos ? "." : named.substr(0, cut == 0 ? 1 : cut);
    ResolvedFile walked = walkToFolder(parent, false);
    walked.name = cut == std::string::npos ? named : named.substr(cut + 1);
    walked.path = named;
    return walked;
}

}  // namespace

RescuePlace rescuePlaceFor(const std::string& path, ResolvedFile& walked) {
    const std::string named = path.empty() ? NAMELESS : path;
    // The default name is walked exactly as spelled, while a given path may match an entry that
    // differs only in case.
    walked = path.empty() ? walkPath(named) : walkPath(named, entryMeant);
    if (walked.error == EISDIR && !named.ends_with('/')) walked = walkBesideFolder(named);
    // A device, a FIFO or a socket of that name has no copy beside it.
    const bool beside = walked.error == 0 && !plantedLinkOnWay(walked) && (!walked.existing || S_ISREG(walked.existing->st_mode));
    // The result's `beside` points at the caller's `walked`, which must stay alive and in place as
    // long as the place is used.
    if (beside) return rescuePlaceFor(walked, true);
    return {nullptr, absolute(named)};
}

RescuePlace rescuePlaceFor(const ResolvedFile& file, bool beside) {
    std::string folder = folderPath(file.folder.get());
    // The path is built from the open folder, not from the name as typed; the typed path serves
    // only when the folder's path cannot be had.
    return {beside ? &file : nullptr, folder.empty() ? absolute(file.path) : pathIn(folder, file.name)};
}

// The candidates in turn, each only once those before it failed.
ResolvedFile stateFolder(bool create) {
    for (int which = FROM_XDG; which < CANDIDATES; ++which) {
        const auto candidate = stateCandidate(static_cast<StateCandidate>(which));
        if (!candidate) continue;
        ResolvedFile folder = walkToFolder(*candidate, create);
        if (usableStateFolder(folder)) return folder;
    }
    ResolvedFile none{};
    none.error = ENOENT;
    return none;
}

namespace {

// Room left in a name for ".save.N".
const std::size_t LONGEST_STATE_NAME = NAME_MAX - SUFFIX.size() - std::to_string(MOST_NUMBERS).size() - 1;
constexpr std::size_t HASH_DIGITS = 16;

// FNV-1a, 64 bits, as 16 hex digits.
std::string pathHash(const std::string& path) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : path) hash = (hash ^ c) * 0x100000001b3ull;
    static const char digits[] = "0123456789abcdef";
    std::string text(HASH_DIGITS, '0');
    // Filled from the right, lowest four bits first, so the text reads with the highest digit in
    // front.
    for (std::size_t i = HASH_DIGITS; i-- > 0; hash >>= 4) text[i] = digits[hash & 15];
    return text;
}

}  // namespace

// "/a%b" becomes "%a\x25b" while "/a/b" becomes "%a%b". The backslash is escaped as well, so a
// path that really contains "\x25" cannot be mistaken for an escaped '%'.
std::string stateName(const std::string& fullPath) {
    std::string name;
    for (char c : fullPath) {
        if (c == '/')
            name += '%';
        else if (c == '%')
            name += "\\x25";
        else if (c == '\\')
            name += "\\x5c";
        else
            name += c;
    }
    if (name.size() <= LONGEST_STATE_NAME) return name;
    // For a limit of 244 this keeps the last 227 bytes, then '~' and 16 digits. The hash covers
    // the whole path, so long paths with the same ending still get different names.
    const std::size_t tail = LONGEST_STATE_NAME - HASH_DIGITS - 1;
    return name.substr(name.size() - tail) + "~" + pathHash(fullPath);
}

std::optional<std::string> oldStateName(const std::string& fullPath) {
    // Without escapes "/a%b" and "/a/b" would share the name "%a%b", so a copy found under it
    // could belong to either.
    if (fullPath.find('%') != std::string::npos) return std::nullopt;
    std::string name = fullPath;
    std::replace(name.begin(), name.end(), '/', '%');
    if (name.size() > LONGEST_STATE_NAME) name = name.substr(name.size() - LONGEST_STATE_NAME);
    // Returning an equal name would make rescueCopiesOf list the same copies twice.
    if (name == stateName(fullPath)) return std::nullopt;
    return name;
}

namespace {

// Where a copy of `size` bytes beside its file is written again in the state
// folder: no room there, or a disk that failed it; not past the process's
// own file-size limit, which no other disk lifts.
bool retriesInStateFolder(int osError, std::size_t size) {
    if (osError == EFBIG) return !pastFileSizeLimit(size);
    return osError == ENOSPC || osError == EDQUOT || osError == EIO;
}

std::optional<RescueFile> createInStateFolder(const RescuePlace& place) {
    ResolvedFile state = stateFolder(true);
    if (state.error != 0) return std::nullopt;
    const std::string name = stateName(place.fullPath);
    return createNumbered(state.folder.get(), name, pathIn(state.path, name));
}

// Writes, syncs and closes the new copy: 0, else the errno with the copy removed.
int fill(RescueFile& rescue, const std::string& bytes) {
    int osError = writeAll(rescue.fd.get(), bytes, fileSystemCalls().write);
    if (osError == 0 && fileSystemCalls().fsync(rescue.fd.get()) != 0) osError = errno;
    // Closed even after a failed write, and a close error counts only if nothing failed earlier,
    // so the first cause is reported.
    if (fileSystemCalls().close(rescue.fd.release()) != 0 && osError == 0) osError = errno;
    if (osError != 0) unlinkat(rescue.file.folder.get(), rescue.file.name.c_str(), 0);
    return osError;
}

}  // namespace

RescueFile writeRescueFile(const RescuePlace& place, const std::string& bytes, Where where) {
    // Stays the reported error when there is no place beside the file and no state folder either.
    int besideError = ENOENT;
    std::string besidePath = place.fullPath;
    if (place.beside) {
        besidePath = place.beside->path;
        if (auto beside = createNumbered(place.beside->folder.get(), place.beside->name, place.beside->path)) {
            besideError = fill(*beside, bytes);
            if (besideError == 0) return std::move(*beside);
            // An error that another folder would not cure is raised here, without trying the state
            // folder.
            if (!retriesInStateFolder(besideError, bytes.size())) raiseFileError(besideError, beside->file.path, where);
            besidePath = beside->file.path;
        } else {
            besideError = errno;
        }
    }
    auto kept = createInStateFolder(place);
    // The error from beside the file is raised, not the state folder's, since it tells why the
    // first choice failed.
    if (!kept) raiseFileError(besideError, besidePath, where);
    if (int osError = fill(*kept, bytes)) raiseFileError(osError, kept->file.path, where);
    return std::move(*kept);
}

std::vector<FoundRescue> rescueCopiesOf(const ResolvedFile& file) {
    std::vector<FoundRescue> found;
    // An unreadable folder adds nothing and leaves earlier finds in place. Entries are checked
    // without following links, so a link to a regular file is not listed.
    auto collect = [&](int folder, const std::string& stem, const std::string& shownStem) {
        auto entries = directoryEntries(folder);
        if (!entries) return;
        for (const auto& entry : *entries) {
            struct stat info {};
            if (isNumbered(entry, stem) && fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode) && info.st_uid == geteuid())
                found.push_back({shownStem + entry.substr(stem.size()), info});
        }
    };
    collect(file.folder.get(), file.name, file.path);
    // Looking for copies must not create the state folder.
    ResolvedFile state = stateFolder(false);
    if (state.error == 0) {
        const std::string fullPath = rescuePlaceFor(file, false).fullPath;
        const std::string name = stateName(fullPath);
        collect(state.folder.get(), name, pathIn(state.path, name));
        if (const auto old = oldStateName(fullPath)) collect(state.folder.get(), *old, pathIn(state.path, *old));
    }
    return found;
}

}  // namespace kx
