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

// A directory is refused as access denied (75): the name exists but is no file.
std::unique_ptr<InputFile> InputFile::open(const Text& path, Where where) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseFileError(errno, path, where);
    struct stat info {};
    int osError = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (osError != 0) {
        ::close(fd);
        raiseFileError(osError, path, where);
    }
    return std::unique_ptr<InputFile>(new InputFile(fd, path, static_cast<std::uint64_t>(info.st_size)));
}

InputFile::InputFile(int fd, Text path, std::uint64_t size)
    : fd_(fd), path_(std::move(path)), size_(size), buffer_(BUFFER_SIZE) {}

InputFile::~InputFile() { ::close(fd_); }

int InputFile::peek() {
    if (position_ == filled_) refill();
    return position_ < filled_ ? buffer_[position_] : NO_BYTE;
}

void InputFile::advance() {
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
        if (ready == 0) return;
        // Each search ends at the nearest stop found so far: the commonest stop first is the quickest.
        std::size_t taken = ready;
        for (char stop : stops)
            if (const void* hit = std::memchr(from, stop, taken))
                taken = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - from);
        into.append(reinterpret_cast<const char*>(from), taken);
        position_ += taken;
        consumed_ += taken;
        most -= taken;
        if (taken < ready) return;
    }
}

void InputFile::refill() {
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

std::uint64_t InputFile::unreadBytes() const { return size_ > consumed_ ? size_ - consumed_ : 0; }

}  // namespace kx
