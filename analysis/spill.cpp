/*
 * Keeps appended bytes in memory and moves them all to a scratch file whenever the bound is
 * reached, so the file holds the first written_ bytes and held_ those after them. read takes from
 * either or both, with a window over the file for reads in order.
 */
#include "analysis/spill.h"

#include <algorithm>

#include "console/text_files.h"

namespace kx {

void Spill::append(std::string_view bytes) {
    held_.append(bytes);
    if (held_.size() >= bound_) {
        if (!file_) file_ = textFiles().newScratchFile();
        file_->append(held_);
        written_ += held_.size();
        held_.clear();
    }
}

void Spill::read(std::uint64_t offset, std::size_t n, std::string& out) {
    out.resize(n);
    std::size_t done = 0;
    if (offset < written_) {
        done = static_cast<std::size_t>(std::min<std::uint64_t>(n, written_ - offset));
        const std::uint64_t windowEnd = windowAt_ + window_.size();
        if (offset >= windowAt_ && offset + done <= windowEnd) {
            window_.copy(out.data(), done, static_cast<std::size_t>(offset - windowAt_));
        } else if (offset >= windowAt_ && offset <= windowEnd) {
            // Reading on: a window of what follows, for the reads after this one.
            window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::max(WINDOW, done), written_ - offset)));
            file_->readAt(offset, window_.data(), window_.size());
            windowAt_ = offset;
            window_.copy(out.data(), done);
        } else {
            file_->readAt(offset, out.data(), done);
            // After a jump the window is empty but placed just behind the bytes read, so a read
            // that goes on from there fills it.
            window_.clear();
            windowAt_ = offset + done;
        }
    }
    // With 100 bytes written, read(90, 20) takes 10 from the file and 10 from the start of held_.
    if (done < n) held_.copy(out.data() + done, n - done, static_cast<std::size_t>(offset + done - written_));
}

}  // namespace kx
