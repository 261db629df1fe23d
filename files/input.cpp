#include "files/input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "console/error_words.h"
#include "files/errors.h"
#include "host/whole_io.h"

namespace kx {

namespace {

constexpr std::size_t READ_BLOCK = 64 * 1024;

}  // namespace

// In the folder that was checked; not blocking, so a FIFO put in place of
// the file after it was resolved cannot hang the open; the descriptor must
// then show the file that was resolved (EISDIR else).
int InputFile::openResolved(const ResolvedFile& file, UniqueFd& fd, struct stat& info) {
    if (!file.existing) return ENOENT;
    fd = UniqueFd(::openat(file.folder.get(), file.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return errno;
    if (fstat(fd.get(), &info) != 0) return errno;
    return sameFile(info, *file.existing) ? 0 : EISDIR;
}

std::unique_ptr<InputFile> InputFile::ofFile(UniqueFd fd, const std::string& path, const struct stat& info) {
    const int at = fd.get();
    return std::unique_ptr<InputFile>(new InputFile(std::move(fd), at, path, static_cast<std::uint64_t>(info.st_size)));
}

std::unique_ptr<InputFile> InputFile::open(const ResolvedFile& file, Where where) {
    UniqueFd fd;
    struct stat info {};
    if (const int error = openResolved(file, fd, info)) raiseFileError(error, file.path, where);
    return ofFile(std::move(fd), file.path, info);
}

std::unique_ptr<InputFile> InputFile::openText(const ResolvedFile& file) {
    UniqueFd fd;
    struct stat info {};
    if (const int error = openResolved(file, fd, info)) throw ReadFailure{systemErrorWords(error)};
    return ofFile(std::move(fd), file.path, info);
}

std::unique_ptr<InputFile> InputFile::borrowed(int fd, const std::string& path, const struct stat& info) {
    return std::unique_ptr<InputFile>(new InputFile(UniqueFd(), fd, path, static_cast<std::uint64_t>(info.st_size)));
}

std::unique_ptr<InputFile> InputFile::standardInput() {
    return std::unique_ptr<InputFile>(new InputFile(UniqueFd(), STDIN_FILENO, "-", 0));
}

namespace {

std::atomic<std::uint64_t> g_bytesRead{0};

}  // namespace

std::uint64_t InputFile::bytesReadSoFar() { return g_bytesRead.load(std::memory_order_relaxed); }

InputFile::InputFile(UniqueFd owned, int fd, std::string path, std::uint64_t size)
    : owned_(std::move(owned)), fd_(fd), path_(std::move(path)), size_(size) {}

// Makes at least `wanted` unread bytes held where the file has them.
bool InputFile::fill(std::size_t wanted) {
    while (held() < wanted && !ended_) {
        if (position_ > 0 && position_ >= buffer_.size() / 2) {
            buffer_.erase(0, position_);
            position_ = 0;
        }
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + READ_BLOCK);
        const ssize_t n = ::read(fd_, buffer_.data() + kept, READ_BLOCK);
        buffer_.resize(kept + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n > 0) g_bytesRead.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError_ = errno;
        if (n <= 0) ended_ = true;
    }
    return held() >= wanted;
}

int InputFile::peek() {
    if (held() == 0 && !fill(1)) return NO_BYTE;
    return static_cast<unsigned char>(buffer_[position_]);
}

void InputFile::advance() {
    if (held() == 0 && !fill(1)) return;
    ++position_;
    ++consumed_;
}

void InputFile::takeUntil(Text& into, std::size_t most, std::string_view stops) {
    while (most > 0) {
        if (held() == 0 && !fill(1)) return;
        const std::string_view ready = std::string_view(buffer_).substr(position_, most);
        const std::size_t taken = bytesBeforeStops(ready, stops);
        into.append(ready.substr(0, taken));
        position_ += taken;
        consumed_ += taken;
        most -= taken;
        if (taken < ready.size()) return;
    }
}

std::string_view InputFile::head(std::size_t most, bool& cut) {
    fill(most + 1);
    cut = held() > most;
    return std::string_view(buffer_).substr(position_, most);
}

void InputFile::skip(std::size_t count) {
    position_ += count;
    consumed_ += count;
}

void InputFile::check() const {
    if (readError_ != 0) throw ReadFailure{systemErrorWords(readError_)};
}

void InputFile::checkRead(Where where) const {
    if (readError_ != 0) raiseFileError(readError_, path_, where);
}

int InputFile::firstLineEndFrom(std::uint64_t offset, Where where) const {
    std::string block(READ_BLOCK, '\0');
    for (;;) {
        std::size_t got = 0;
        if (int error = preadAll(fd_, block.data(), block.size(), offset, got)) raiseFileError(error, path_, where);
        const std::string_view bytes(block.data(), got);
        const std::size_t at = bytesBeforeStops(bytes, std::string_view("\r\n\x1a", 3));
        if (at < got) return bytes[at] == '\x1a' ? NO_BYTE : bytes[at];
        if (got < block.size()) return NO_BYTE;
        offset += got;
    }
}

std::uint64_t InputFile::unreadBytes() const { return size_ > consumed_ ? size_ - consumed_ : 0; }

}  // namespace kx
