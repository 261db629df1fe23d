#include "files/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/errors.h"
#include "files/identity.h"
#include "files/in_place.h"
#include "files/names.h"
#include "files/rescue.h"
#include "files/resolve.h"
#include "files/system_calls.h"
#include "files/temporary.h"
#include "files/write_bytes.h"

namespace kx {

namespace {

constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr mode_t NEW_FILE_MODE = 0666;  // the umask and a default ACL apply
constexpr mode_t PRIVATE_MODE = 0600;   // until it has the old file's identity

// The old file must be one the program could have emptied: its owner write
// bit set and writable by the user; and not one another user may have
// planted (the protected-regular rule).
void checkReplaceable(const std::string& target, const struct stat& old, Where where) {
    if ((old.st_mode & S_IWUSR) == 0 || mayBePlanted(target, old.st_uid)) raiseError(ACCESS_DENIED, where);
    if (access(target.c_str(), W_OK) != 0) raiseFileError(errno, target, where);
}

// A rename would split the file from its other names, or cannot happen.
bool renameCannotKeep(const std::string& target, const struct stat& old) {
    return old.st_nlink > 1 || access(directoryPath(splitName(target).directory).c_str(), W_OK | X_OK) != 0;
}

// Makes the rename durable; a directory that cannot be synced is no failure
// of the file, whose bytes were synced before the rename.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directoryPath(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::create(const Text& name, Where where) {
    auto file = resolveFile(name, where);
    auto folder = splitName(file.path).directory;
    if (file.existing) {
        checkReplaceable(file.path, *file.existing, where);
        if (renameCannotKeep(file.path, *file.existing)) return inPlace(file.path, *file.existing, where);
    }
    removeStaleTemporaries(folder);
    auto temporary = std::make_unique<Temporary>(folder, file.existing ? PRIVATE_MODE : NEW_FILE_MODE, where);
    if (file.existing && !takeIdentity(temporary->fd(), file.path, *file.existing))
        return inPlace(file.path, *file.existing, where);
    return std::unique_ptr<OutputFile>(new OutputFile(Way::Replace, file.path, -1, std::move(temporary)));
}

// Opened without blocking and confirmed to be the file that was checked.
std::unique_ptr<OutputFile> OutputFile::inPlace(const std::string& target, const struct stat& old, Where where) {
    int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) raiseFileError(errno, target, where);
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !sameFile(opened, old)) {
        ::close(fd);
        raiseError(ACCESS_DENIED, where);
    }
    return std::unique_ptr<OutputFile>(new OutputFile(Way::InPlace, target, fd, nullptr));
}

std::unique_ptr<OutputFile> OutputFile::createRescue(const std::string& path, Where where) {
    auto rescue = createRescueFile(path, where);
    return std::unique_ptr<OutputFile>(new OutputFile(Way::NewFile, rescue.path, rescue.fd, nullptr));
}

OutputFile::OutputFile(Way way, std::string target, int fd, std::unique_ptr<Temporary> temporary)
    : way_(way), target_(std::move(target)), fd_(fd), temporary_(std::move(temporary)) {}

OutputFile::~OutputFile() { discard(); }

int OutputFile::fd() const { return temporary_ ? temporary_->fd() : fd_; }

// A rewrite in place holds the whole text until the commit: its length must
// be known before the old text is touched.
void OutputFile::write(const Text& bytes, Where where) {
    buffer_ += bytes;
    if (way_ != Way::InPlace && buffer_.size() >= BUFFER_SIZE) flushBuffer(where);
}

void OutputFile::flushBuffer(Where where) {
    if (int osError = writeBytes(fd(), buffer_)) fail(osError, where);
    buffer_.clear();
}

void OutputFile::commit(Where where) {
    if (way_ == Way::InPlace) {
        rewriteInPlace(fd_, target_, buffer_, where);
    } else {
        flushBuffer(where);
        if (fileSystemCalls().fsync(fd()) != 0) fail(errno, where);
    }
    if (way_ == Way::Replace) {
        if (int osError = temporary_->placeAt(target_)) fail(osError, where);
        temporary_.reset();
        syncDirectory(splitName(target_).directory);
    } else {
        int fd = fd_;
        fd_ = -1;
        if (fileSystemCalls().close(fd) != 0) fail(errno, where);
    }
    settled_ = true;
}

void OutputFile::fail(int osError, Where where) {
    discard();
    raiseFileError(osError, target_, where);
}

void OutputFile::discard() noexcept {
    temporary_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (way_ == Way::NewFile && !settled_) unlink(target_.c_str());
    settled_ = true;
}

}  // namespace kx
