#include "files/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/error_words.h"
#include "files/errors.h"
#include "files/identity.h"
#include "files/in_place.h"
#include "files/rescue.h"
#include "files/stamp.h"
#include "files/system_calls.h"
#include "files/temporary.h"
#include "host/planted.h"
#include "host/whole_io.h"

namespace kx {

namespace {

constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr mode_t NEW_FILE_MODE = 0666;  // the umask and a default ACL apply
constexpr mode_t PRIVATE_MODE = 0600;   // until it has the old file's identity

// The flags of an entry (chattr's append-only and immutable); none where the
// file system keeps none.
std::uint64_t flagsOf(int folder, const char* name, int how) {
    struct statx info {};
    if (statx(folder, name, how, STATX_BASIC_STATS, &info) != 0) return 0;
    return info.stx_attributes & info.stx_attributes_mask;
}

constexpr std::uint64_t FIXED = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;

// The old file must be one the program could have emptied: its owner write
// bit set, writable by the user, not append-only or immutable; and not one
// another user may have planted (the protected-regular rule).
void checkReplaceable(const ResolvedFile& file, Where where) {
    if (auto owner = plantedEntry(file)) raiseRefusedFile(file.path, plantedReason(*owner), where);
    if ((file.existing->st_mode & S_IWUSR) == 0 ||
        (flagsOf(file.folder.get(), file.name.c_str(), AT_SYMLINK_NOFOLLOW) & FIXED) != 0)
        raiseFileError(EACCES, file.path, where);
    if (faccessat(file.folder.get(), file.name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0)
        raiseFileError(errno, file.path, where);
}

bool appendOnlyFolder(const ResolvedFile& file) {
    return (flagsOf(file.folder.get(), "", AT_EMPTY_PATH) & STATX_ATTR_APPEND) != 0;
}

// A rename would split the file from its other names, or cannot happen.
bool renameCannotKeep(const ResolvedFile& file) {
    return file.existing->st_nlink > 1 || faccessat(file.folder.get(), ".", W_OK | X_OK, 0) != 0;
}

std::string folderShown(const ResolvedFile& file) { return file.path.substr(0, file.path.size() - file.name.size()); }

}  // namespace

std::unique_ptr<OutputFile> OutputFile::create(const Text& name, Where where) {
    return create(resolveFile(name, where), where);
}

std::unique_ptr<OutputFile> OutputFile::create(ResolvedFile file, Where where) {
    const bool appendOnly = appendOnlyFolder(file);
    if (file.existing) {
        checkReplaceable(file, where);
        if (appendOnly || renameCannotKeep(file)) return inPlace(std::move(file), !appendOnly, where);
    } else if (appendOnly) {
        raiseFileError(EACCES, file.path, where);  // a temporary left there could never be removed
    }
    removeStaleTemporaries(file.folder.get());
    auto temporary = std::make_unique<Temporary>(file.folder.get(), folderShown(file),
                                                 file.existing ? PRIVATE_MODE : NEW_FILE_MODE, where);
    if (file.existing && !takeIdentity(temporary->fd(), file, where)) return inPlace(std::move(file), true, where);
    return std::unique_ptr<OutputFile>(new OutputFile(Way::Replace, std::move(file), UniqueFd(), std::move(temporary)));
}

// Opened without blocking and confirmed to be the file that was checked.
std::unique_ptr<OutputFile> OutputFile::inPlace(ResolvedFile file, bool rescueBeside, Where where) {
    UniqueFd fd(::openat(file.folder.get(), file.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) raiseFileError(errno, file.path, where);
    struct stat opened {};
    if (fstat(fd.get(), &opened) != 0 || !sameFile(opened, *file.existing)) raiseFileError(EACCES, file.path, where);
    auto output = std::unique_ptr<OutputFile>(new OutputFile(Way::InPlace, std::move(file), std::move(fd), nullptr));
    output->rescueBeside_ = rescueBeside;
    return output;
}

std::unique_ptr<OutputFile> OutputFile::createRescue(const std::string& path) {
    ResolvedFile walked{};
    const RescuePlace place = rescuePlaceFor(path, walked);
    auto output = std::unique_ptr<OutputFile>(new OutputFile(Way::Rescue, std::move(walked), UniqueFd(), nullptr));
    output->rescueBeside_ = place.beside != nullptr;
    output->rescueFullPath_ = place.fullPath;
    return output;
}

OutputFile::OutputFile(Way way, ResolvedFile file, UniqueFd fd, std::unique_ptr<Temporary> temporary)
    : way_(way), file_(std::move(file)), fd_(std::move(fd)), temporary_(std::move(temporary)) {}

OutputFile::~OutputFile() { discard(); }

int OutputFile::fd() const { return temporary_ ? temporary_->fd() : fd_.get(); }

void OutputFile::checkNotFailed(Where where) const {
    if (failedCode_ != 0) throw RunError{failedCode_, static_cast<int>(where.line())};
}

// A rewrite in place holds the whole text until the commit: its length must
// be known before the old text is touched. So does a rescue copy, which may
// have to be written again elsewhere.
void OutputFile::write(const Text& bytes, Where where) {
    checkNotFailed(where);
    buffer_ += bytes;
    if (way_ == Way::Replace && buffer_.size() >= BUFFER_SIZE) flushBuffer(where);
}

void OutputFile::flushBuffer(Where where) {
    if (int osError = writeAll(fd(), buffer_, fileSystemCalls().write)) fail(osError, where);
    buffer_.clear();
}

void OutputFile::commit(Where where) {
    checkNotFailed(where);
    try {
        if (way_ == Way::InPlace) rewriteInPlace(fd_.get(), file_.path, buffer_, rescuePlaceFor(file_, rescueBeside_), written_, where);
        if (way_ == Way::Rescue) writeRescue(where);
    } catch (const RunError& error) {
        failedCode_ = error.code;
        discard();
        throw;
    }
    if (way_ == Way::Replace) {
        flushBuffer(where);
        if (fileSystemCalls().fsync(fd()) != 0) fail(errno, where);
        place(where);
    } else if (way_ == Way::InPlace) {
        if (fileSystemCalls().close(fd_.release()) != 0) fail(errno, where);
    }
    settled_ = true;
}

// The copy, written whole where it fits; the target becomes the copy.
void OutputFile::writeRescue(Where where) {
    file_ = writeRescueFile({rescueBeside_ ? &file_ : nullptr, rescueFullPath_}, buffer_, where).file;
}

// The rename, then its stamp taken from the name it gave, then the folder's
// sync to make it durable; a folder that cannot be synced is no failure of
// the file, whose bytes were synced before the rename.
void OutputFile::place(Where where) {
    if (int osError = temporary_->placeAt(file_.name)) fail(osError, where);
    temporary_.reset();
    struct stat info {};
    if (fstatat(file_.folder.get(), file_.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) written_ = stampOf(info);
    UniqueFd folder(openat(file_.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) fsync(folder.get());
}

void OutputFile::fail(int osError, Where where) {
    failedCode_ = fileErrorCode(osError, file_.path);
    discard();
    raiseFileError(osError, file_.path, where);
}

void OutputFile::discard() noexcept {
    temporary_.reset();
    fd_.reset();
    settled_ = true;
}

}  // namespace kx
