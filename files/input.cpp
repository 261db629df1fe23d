/*
 * Reads a descriptor through one growing buffer, from which peeks, takes and heads are served. The
 * factories open or borrow the descriptor; fill() is the one place that reads into the buffer, and
 * makeRoom() prepares the space for it. A read failure is not thrown there: it is kept and looks
 * like the end of data, so callers must call check() or checkRead() before they trust an end.
 * firstLineEndFrom() goes round the buffer and reads by offset.
 */
#include "files/input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "console/error_words.h"
#include "files/errors.h"
#include "files/stamp.h"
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
    // Taken before the move: the order in which arguments are evaluated is unspecified, so
    // fd.get() inside the call could see an emptied descriptor.
    const int at = fd.get();
    return std::unique_ptr<InputFile>(new InputFile(std::move(fd), at, path, stampOf(info)));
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
    return std::unique_ptr<InputFile>(new InputFile(UniqueFd(), fd, path, stampOf(info)));
}

std::unique_ptr<InputFile> InputFile::standardInput() {
    // The empty UniqueFd owns nothing, so destroying the reader leaves descriptor 0 open.
    return std::unique_ptr<InputFile>(new InputFile(UniqueFd(), STDIN_FILENO, "-", FileStamp{}));
}

namespace {

std::atomic<std::uint64_t> g_bytesRead{0};

}  // namespace

// Relaxed order is enough for a plain count that publishes no other data.
std::uint64_t InputFile::bytesReadSoFar() { return g_bytesRead.load(std::memory_order_relaxed); }

InputFile::InputFile(UniqueFd owned, int fd, std::string path, const FileStamp& stamp)
    : owned_(std::move(owned)), fd_(fd), path_(std::move(path)), stamp_(stamp), size_(stamp.size) {}

// Room after the held bytes for a read of READ_BLOCK: they move to the
// front, or to a buffer twice as large when more than that is wanted held.
void InputFile::makeRoom() {
    if (capacity_ - end_ >= READ_BLOCK) return;
    const std::size_t kept = held();
    // With 128K of capacity and the end at 120K, 20K of held bytes move to the front, leaving
    // 108K; 80K held would leave 48K, less than a block, so the buffer grows to 256K. The first
    // call goes from 0 to 128K.
    if (capacity_ - kept < READ_BLOCK) {
        const std::size_t capacity = std::max(2 * READ_BLOCK, 2 * capacity_);
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (kept > 0) std::memcpy(larger.get(), buffer_.get() + position_, kept);
        buffer_ = std::move(larger);
        capacity_ = capacity;
    } else {
        std::memmove(buffer_.get(), buffer_.get() + position_, kept);
    }
    position_ = 0;
    end_ = kept;
}

// Makes at least `wanted` unread bytes held where the file has them.
bool InputFile::fill(std::size_t wanted) {
    // Reads whole blocks, so more than `wanted` may end up held. An end or an error sets ended_
    // for good, and the descriptor is not read again; an interrupted read is simply retried.
    while (held() < wanted && !ended_) {
        makeRoom();
        const ssize_t n = ::read(fd_, buffer_.get() + end_, READ_BLOCK);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            g_bytesRead.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError_ = errno;
        ended_ = true;
    }
    return held() >= wanted;
}

int InputFile::peek() {
    if (held() == 0 && !fill(1)) return NO_BYTE;
    // The cast makes byte 0xFF come back as 255 and not as a negative number.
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
        const std::string_view ready(buffer_.get() + position_, std::min(held(), most));
        const std::size_t taken = bytesBeforeStops(ready, stops);
        into.append(ready.substr(0, taken));
        position_ += taken;
        consumed_ += taken;
        most -= taken;
        // A stop byte was met and stays unread for the caller. Otherwise the whole piece was
        // taken, and the loop refills until `most` runs out or the data ends.
        if (taken < ready.size()) return;
    }
}

std::string_view InputFile::head(std::size_t most, bool& cut) {
    // Asks for one byte more than wanted to learn whether the data goes on: with `most` 4, a file
    // of 4 bytes is not cut and one of 5 is. Nothing is consumed, and the view holds only until
    // the buffer is next filled.
    fill(most + 1);
    cut = held() > most;
    return {buffer_.get() + position_, std::min(held(), most)};
}

// Precondition: `count` is at most the bytes held, such as the length of a view head() just
// returned; nothing is read here.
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
        // A block that is not full means the file ended. After a full one the search moves on by
        // its length, from offset 100 to 65636.
        if (got < block.size()) return NO_BYTE;
        offset += got;
    }
}

// A file that grew after it was opened can be consumed past its recorded size; 10 minus 12 would
// wrap, so the answer is 0.
std::uint64_t InputFile::unreadBytes() const { return size_ > consumed_ ? size_ - consumed_ : 0; }

}  // namespace kx
