/*
 * Serves a file's bytes from one buffer, which refill loads again once position_ has reached
 * filled_. A read failure is not thrown at once: peek shows it as the end of the data, and
 * readError_ holds it until checkRead raises it, so callers must check after reading. consumed_
 * counts the bytes handed out, while head reads beside all this state.
 */
#include "files/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/errors.h"

namespace kx {

namespace {

constexpr std::size_t BUFFER_SIZE = 64 * 1024;

}  // namespace

// In the folder that was checked; not blocking, so a FIFO put in place of
// the file after it was resolved cannot hang the open; the descriptor must
// then show the file that was resolved (75 else).
std::unique_ptr<InputFile> InputFile::open(const ResolvedFile& file, Where where) {
    if (!file.existing) raiseFileError(ENOENT, file.path, where);
    int fd = ::openat(file.folder.get(), file.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) raiseFileError(errno, file.path, where);
    struct stat info {};
    // A file other than the resolved one is given EISDIR, which fileErrorCode maps to
    // ACCESS_DENIED.
    int osError = fstat(fd, &info) != 0 ? errno : sameFile(info, *file.existing) ? 0 : EISDIR;
    if (osError != 0) {
        ::close(fd);
        raiseFileError(osError, file.path, where);
    }
    return std::unique_ptr<InputFile>(new InputFile(fd, file.path, info));
}

InputFile::InputFile(int fd, std::string path, const struct stat& info)
    : fd_(fd), path_(std::move(path)), info_(info), buffer_(BUFFER_SIZE) {}

InputFile::~InputFile() { ::close(fd_); }

int InputFile::peek() {
    if (position_ == filled_) refill();
    return position_ < filled_ ? buffer_[position_] : NO_BYTE;
}

void InputFile::advance() {
    // Refills by itself, so it also works without a peek before it; at the end nothing is counted.
    if (position_ == filled_) refill();
    if (position_ < filled_) {
        ++position_;
        ++consumed_;
    }
}

void InputFile::takeUntil(Text& into, std::size_t most, std::string_view stops) {
    while (most > 0) {
        if (position_ == filled_) refill();
        const unsigned char* from = buffer_.data() + position_;
        const std::size_t ready = std::min(most, filled_ - position_);
        // Still nothing after a refill means the end of the file or a read failure.
        if (ready == 0) return;
        // Each search ends at the nearest stop found so far: the commonest stop first is the quickest.
        std::size_t taken = ready;
        // For `AB`, Ctrl+Z, `C`, CR and the stops CR and Ctrl+Z, the first search cuts `taken` to
        // 4, the second to 2: `AB` is taken.
        for (char stop : stops)
            if (const void* hit = std::memchr(from, stop, taken))
                taken = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - from);
        into.append(reinterpret_cast<const char*>(from), taken);
        position_ += taken;
        consumed_ += taken;
        most -= taken;
        // A stop was found and stays unread for the caller; otherwise the loop goes on with the
        // next bufferful.
        if (taken < ready) return;
    }
}

void InputFile::refill() {
    // The end is final: after it, or after a failure, the file is not read again.
    if (ended_) return;
    position_ = filled_ = 0;
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        filled_ = static_cast<std::size_t>(got);
        return;
    }
    ended_ = true;
    if (got < 0) readError_ = errno;
}

void InputFile::checkRead(Where where) const {
    if (readError_ != 0) raiseFileError(readError_, path_, where);
}

Text InputFile::head(std::size_t most, Where where) const {
    Text bytes(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        // pread may return less than asked, so the loop goes on until `most` bytes or the end of
        // the file.
        const ssize_t read = ::pread(fd_, bytes.data() + got, most - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) raiseFileError(errno, path_, where);
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
}

std::uint64_t InputFile::unreadBytes() const {
    auto size = static_cast<std::uint64_t>(info_.st_size);
    // The size dates from the opening. If the file has grown since, consumed_ may exceed it, and
    // the unsigned difference would wrap to a huge number.
    return size > consumed_ ? size - consumed_ : 0;
}

}  // namespace kx
