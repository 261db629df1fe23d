#include "files/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/errors.h"
#include "files/names.h"
#include "files/rescue.h"
#include "files/system_calls.h"
#include "files/file_table.h"

namespace kx {

namespace {

constexpr std::size_t BUFFER_SIZE = 64 * 1024;
constexpr int MAX_LINK_HOPS = 40;
constexpr mode_t NEW_FILE_MODE = 0666;  // the umask applies
constexpr mode_t PERMISSION_BITS = 07777;

// The file a chain of symbolic links ends at; a loop is left for the
// system to report.
Text followLinks(const Text& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        std::error_code failed;
        if (!std::filesystem::is_symlink(current, failed)) break;
        auto target = std::filesystem::read_symlink(current, failed);
        if (failed) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

// The old file must be one the program could have emptied: a file (75 for a
// directory) with its owner write bit (75 for a read-only file).
void checkReplaceable(const Text& target, const struct stat& old, Where where) {
    if (S_ISDIR(old.st_mode) || (old.st_mode & S_IWUSR) == 0) raiseError(ACCESS_DENIED, where);
    if (access(target.c_str(), W_OK) != 0) raiseFileError(errno, target, where);
}

struct Temporary {
    int fd;
    Text path;
};

// A hidden name, so wildcard deletes never see it.
Temporary createTemporary(const Text& directory, Where where) {
    static unsigned serial = 0;
    for (;;) {
        Text path = directory + ".kx-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".tmp";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
        if (fd >= 0) return {fd, path};
        if (errno != EEXIST) raiseFileError(errno, path, where);
    }
}

// Makes the rename durable; a directory that cannot be synced is no failure
// of the file, whose bytes were synced before the rename.
void syncDirectory(const Text& directory) {
    int fd = ::open(directoryPath(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::create(const Text& name, Where where) {
    Text target = followLinks(resolveFileName(name));
    struct stat old {};
    bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) raiseFileError(errno, target, where);
    if (exists) checkReplaceable(target, old, where);
    auto temporary = createTemporary(splitName(target).directory, where);
    std::unique_ptr<OutputFile> file(new OutputFile(target, temporary.path, temporary.fd, true));
    if (exists) file->keepAccessOf(old, where);
    return file;
}

std::unique_ptr<OutputFile> OutputFile::createRescue(const Text& name, Where where) {
    auto rescue = createRescueFile(name, where);
    return std::unique_ptr<OutputFile>(new OutputFile(rescue.path, rescue.path, rescue.fd, false));
}

OutputFile::OutputFile(Text target, Text temporary, int fd, bool renamed)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd), renamed_(renamed) {}

OutputFile::~OutputFile() { discard(); }

// The owner where the process may change it; the permission bits always.
void OutputFile::keepAccessOf(const struct stat& old, Where where) {
    if (old.st_uid != geteuid() || old.st_gid != getegid()) (void)fchown(fd_, old.st_uid, old.st_gid);
    if (fchmod(fd_, old.st_mode & PERMISSION_BITS) != 0) fail(errno, where);
}

void OutputFile::write(const Text& bytes, Where where) {
    buffer_ += bytes;
    if (buffer_.size() >= BUFFER_SIZE) flushBuffer(where);
}

void OutputFile::flushBuffer(Where where) {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        ssize_t wrote = fileSystemCalls().write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) fail(wrote < 0 ? errno : ENOSPC, where);
        done += static_cast<std::size_t>(wrote);
    }
    buffer_.clear();
}

void OutputFile::commit(Where where) {
    flushBuffer(where);
    if (fileSystemCalls().fsync(fd_) != 0) fail(errno, where);
    int fd = fd_;
    fd_ = -1;
    if (fileSystemCalls().close(fd) != 0) fail(errno, where);
    if (renamed_ && fileSystemCalls().rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno, where);
    temporary_.clear();
    syncDirectory(splitName(target_).directory);
}

void OutputFile::fail(int osError, Where where) {
    discard();
    raiseFileError(osError, target_, where);
}

void OutputFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace kx
