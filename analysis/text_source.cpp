/*
 * Reads a file, standard input or a string through one buffer and offers the bytes to peek at,
 * step over or take in runs. position_ marks the first unread byte, and fill alone reads more and
 * drops what was consumed. To peek and takeUntil a failed read looks like the end of the text, so
 * a caller must use check to tell the two apart. A view from head points into the buffer and holds
 * only until the source is read further.
 */
#include "analysis/text_source.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

constexpr std::size_t READ_BLOCK = 256 * 1024;

[[noreturn]] void fail(std::string reason) { throw ReadFailure{std::move(reason)}; }

}  // namespace

std::string readFailureReason(int error) {
    switch (error) {
        case ENOENT: return "not found";
        case EACCES:
        case EPERM: return "refused";
        case EISDIR: return "a folder";
        case ENOTDIR: return "not found";
        case ELOOP: return "too many links";
        default: return std::strerror(error);
    }
}

std::unique_ptr<TextSource> TextSource::open(const std::string& path) {
    // Standard input is not owned, so the destructor leaves it open.
    if (path == "-") return std::unique_ptr<TextSource>(new TextSource(STDIN_FILENO, false));
    // O_NONBLOCK: a FIFO is refused below instead of hanging the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) fail(readFailureReason(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat itself fails, info is still all zero, so the reason becomes "not a regular
        // file".
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        fail(folder ? "a folder" : "not a regular file");
    }
    // The flag was wanted for the open alone; reads are to block as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<TextSource>(new TextSource(fd, true));
}

std::unique_ptr<TextSource> TextSource::ofBytes(std::string bytes) {
    auto source = std::unique_ptr<TextSource>(new TextSource(-1, false));
    source->buffer_ = std::move(bytes);
    // Marked as ended from the start, so fill never reads from the descriptor -1.
    source->ended_ = true;
    return source;
}

TextSource::TextSource(int fd, bool owned) : fd_(fd), owned_(owned) {}

TextSource::~TextSource() {
    if (owned_) ::close(fd_);
}

// Makes at least `wanted` unread bytes held where the text has them.
bool TextSource::fill(std::size_t wanted) {
    while (buffer_.size() - position_ < wanted && !ended_) {
        // The unread rest is moved only when at least half the buffer is consumed: with 100 bytes
        // held and 60 consumed, 40 move. Moving it before every read could copy a long rest again
        // and again.
        if (position_ > 0 && position_ >= buffer_.size() / 2) {
            buffer_.erase(0, position_);
            position_ = 0;
        }
        const std::size_t held = buffer_.size();
        buffer_.resize(held + READ_BLOCK);
        const ssize_t n = ::read(fd_, buffer_.data() + held, READ_BLOCK);
        buffer_.resize(held + (n > 0 ? static_cast<std::size_t>(n) : 0));
        // An interrupted read brought nothing and is no error; the loop tries again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        if (n <= 0) ended_ = true;
    }
    return buffer_.size() - position_ >= wanted;
}

int TextSource::peek() {
    if (position_ == buffer_.size() && !fill(1)) return NO_BYTE;
    return static_cast<unsigned char>(buffer_[position_]);
}

void TextSource::advance() {
    // Nothing is checked here: peek must have returned a byte first.
    ++position_;
    ++consumed_;
}

void TextSource::takeUntil(Text& into, std::size_t most, std::string_view stops) {
    while (most > 0) {
        if (position_ == buffer_.size() && !fill(1)) return;
        const std::size_t avail = std::min(most, buffer_.size() - position_);
        const char* from = buffer_.data() + position_;
        std::size_t n = 0;
        if (stops.size() == 2) {
            // The usual case, a line end and Ctrl+Z: memchr for the first.
            const void* a = std::memchr(from, stops[0], avail);
            const std::size_t na = a ? static_cast<std::size_t>(static_cast<const char*>(a) - from) : avail;
            // Searched only as far as the first stop was found, so n is the nearer of the two:
            // hits at 10 and 4 give 4.
            const void* b = std::memchr(from, stops[1], na);
            n = b ? static_cast<std::size_t>(static_cast<const char*>(b) - from) : na;
        } else {
            while (n < avail && stops.find(from[n]) == std::string_view::npos) ++n;
        }
        into.append(from, n);
        position_ += n;
        consumed_ += n;
        most -= n;
        // Without a stop in the held bytes the run may go on past the buffer, so the loop fills it
        // again.
        if (n < avail) return;
    }
}

std::string_view TextSource::head(std::size_t most, bool& cut) {
    // One byte more than asked for shows whether the text goes on: for 100, holding 101 sets cut.
    fill(most + 1);
    const std::size_t held = buffer_.size() - position_;
    cut = held > most;
    return std::string_view(buffer_).substr(position_, std::min(held, most));
}

void TextSource::check() const {
    if (error_ != 0) fail(readFailureReason(error_));
}

}  // namespace kx
