/*
 * Gives the analyses their access to the disk: texts to read, state files, scratch files and the
 * standard streams. Texts and the program's own files are walked first and opened from the walked
 * result, so the planted-link rule is applied to what is then opened. The plain questions about a
 * path go straight to the system and answer failure with false or 0. State files are found by a
 * name made from the text's full path.
 */
#include "files/text_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/error_words.h"
#include "files/errors.h"
#include "files/input.h"
#include "files/locked_update.h"
#include "files/names.h"
#include "files/rescue.h"
#include "files/scratch_file.h"
#include "files/system_calls.h"
#include "host/planted.h"
#include "host/whole_io.h"

namespace kx {

namespace {

// ReadFailure carries only words, unlike the raise functions used for files to edit, so the caller
// decides how to report an unreadable text.
[[noreturn]] void fail(std::string reason) { throw ReadFailure{std::move(reason)}; }

// Walked as a file to edit is and refused by the same rule, in words.
ResolvedFile checkedText(ResolvedFile file) {
    switch (refusalOf(file)) {
        case Refusal::None: return file;
        case Refusal::WalkFailed: fail(systemErrorWords(file.error));
        case Refusal::PlantedLink: fail("reached through a link another user may have planted, not read");
        case Refusal::NotRegular: fail(NOT_A_REGULAR_FILE);
    }
    return file;
}

}  // namespace

std::unique_ptr<TextInput> DiskTextFiles::openText(const std::string& path) {
    // "-" stands for standard input and is never walked as a path.
    if (path == "-") return InputFile::standardInput();
    return InputFile::openText(checkedText(texts_.walkPath(path)));
}

bool DiskTextFiles::hasEntry(const std::string& path) {
    struct stat info {};
    // lstat does not follow a final link, so a dangling link counts as an entry here, while
    // leadsAnywhere, which follows it, says false.
    return ::lstat(path.c_str(), &info) == 0;
}

bool DiskTextFiles::leadsAnywhere(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool DiskTextFiles::isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t DiskTextFiles::sizeOf(const std::string& path) {
    struct stat info {};
    // 0 also stands for standard input and for a path that cannot be examined, so it does not
    // prove the file empty.
    return path != "-" && ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

bool DiskTextFiles::takesNewFiles(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

std::optional<std::vector<std::string>> DiskTextFiles::folderEntries(const std::string& folder) {
    return directoryEntries(folder);
}

std::string DiskTextFiles::entryMeant(const Text& name) { return resolveFileName(name); }

namespace {

// The full path that names the file's state: its folder as the system
// resolves it, so that every spelling of the path ("./t.txt", "a/../t.txt",
// a linked folder) names the same state file, as for a rescue copy.
std::string fullPathOf(const std::string& path) {
    const ResolvedFile walked = walkPath(path);
    if (walked.error == 0) return rescuePlaceFor(walked, false).fullPath;
    std::error_code ignored;
    // A path that cannot be walked is tidied as text alone: in /home, "a/../t.txt" becomes
    // "/home/t.txt" with links unresolved. The error_code overload reports failure without
    // throwing.
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

std::string inStateFolder(const ResolvedFile& folder, const std::string& name) {
    // The root folder already ends in a slash, so none is added to it.
    return folder.path.ends_with('/') ? folder.path + name : folder.path + "/" + name;
}

}  // namespace

std::string DiskTextFiles::statePath(const std::string& path, const std::string& extension, bool create) {
    const ResolvedFile folder = stateFolder(create);
    // An empty string tells the caller there is no state folder to use.
    if (folder.error != 0) return {};
    return inStateFolder(folder, stateName(fullPathOf(path)) + extension);
}

std::string DiskTextFiles::oldStatePath(const std::string& path, const std::string& extension) {
    const auto old = oldStateName(fullPathOf(path));
    const ResolvedFile folder = stateFolder(false);
    // Both an old name and a readable state folder are needed; `old` is dereferenced only after
    // this test.
    if (!old || folder.error != 0) return {};
    return inStateFolder(folder, *old + extension);
}

std::unique_ptr<TextInput> DiskTextFiles::openOwnFile(const std::string& path) {
    ResolvedFile file = walkPath(path);
    // nullptr means the file does not exist yet, which is no failure. With a link on the way the
    // walk goes on to the checks below, so a dangling link is not taken for a missing file.
    if (file.error == 0 && !file.existing && file.links.empty()) return nullptr;
    // Stricter than openText: the entry itself must not be planted either, not just the links
    // leading to it.
    if (file.error == 0 && file.existing && plantedEntry(file)) fail("another user may have planted it, not read");
    return InputFile::openText(checkedText(std::move(file)));
}

bool DiskTextFiles::isPlanted(const std::string& path) {
    const ResolvedFile file = walkPath(path);
    // A failed walk gives false, so false means only that nothing planted was found.
    return file.error == 0 && (plantedLinkOnWay(file) || (file.existing && plantedEntry(file)));
}

void DiskTextFiles::updateLocked(const std::string& path, const LockedChange& change) { kx::updateLocked(path, change); }

bool DiskTextFiles::removeEntry(const std::string& path) { return ::unlink(path.c_str()) == 0; }

int DiskTextFiles::writeStandardOutput(std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes, fileSystemCalls().write); }

std::unique_ptr<ScratchFile> DiskTextFiles::newScratchFile() { return newDiskScratchFile(); }
bool DiskTextFiles::standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool DiskTextFiles::standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

std::uint64_t DiskTextFiles::bytesReadSoFar() { return InputFile::bytesReadSoFar(); }

}  // namespace kx
