/*
 * Keeps references in the order added, first in memory and then in a temporary file, and hands
 * them back grouped by type. add and addAll fill the store; setOrder comes after the filling,
 * since adding does not refresh a loaded window. read then serves a type from window_, and
 * loadWindow scans all references again when the type lies outside it, so reading in the set order
 * keeps the scans few. A file error sets failed_ for good, which failed() reports.
 */
#include "analysis/engine/reference_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kxa {

namespace {

constexpr std::size_t MEMORY_RECORDS = ReferenceStore::MEMORY_LIMIT / sizeof(Reference);

// A private temporary file, gone from its folder as soon as it is made.
int privateTemporary() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    name += "/kxanalysis-XXXXXX";
    // mkostemp writes the chosen name over the X's, so unlink removes that very file; its data
    // stays reachable until the descriptor is closed.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
    return fd;
}

bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        // A call broken off by a signal is tried again, and a partial write goes on from where it
        // stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ReferenceStore::~ReferenceStore() {
    if (file_ >= 0) close(file_);
}

void ReferenceStore::add(std::uint32_t type, std::uint32_t text, std::uint64_t line) {
    // Must run before the push, while size() still leaves out the new reference: with 3 stored and
    // text 9 arriving, the entry is (9, 3).
    if (texts_.empty() || texts_.back().first != text) texts_.emplace_back(text, size());
    memory_.push_back({type, static_cast<std::uint32_t>(std::min<std::uint64_t>(line, UINT32_MAX))});
    if (memory_.size() >= MEMORY_RECORDS) spill();
}

void ReferenceStore::spill() {
    // After a failure new references are dropped, so memory stays bounded while the caller goes on
    // adding.
    if (failed_) {
        memory_.clear();
        return;
    }
    if (file_ < 0) file_ = privateTemporary();
    const auto* bytes = reinterpret_cast<const char*>(memory_.data());
    const std::size_t length = memory_.size() * sizeof(Reference);
    if (file_ < 0 || !writeAll(file_, bytes, length)) failed_ = true;
    spilled_ += memory_.size();
    memory_.clear();
}

// Every reference in the order added, the file's then memory's, with its text.
template <typename Each>
void ReferenceStore::forEachReference(Each&& each) {
    std::size_t textAt = 0;
    std::uint64_t position = 0;
    // With texts_ holding (7, 0) and (9, 3), positions 0 to 2 get text 7 and those from 3 on get
    // text 9.
    const auto withText = [&](const Reference& r) {
        while (textAt + 1 < texts_.size() && texts_[textAt + 1].second <= position) ++textAt;
        ++position;
        each(r, texts_[textAt].first);
    };
    if (spilled_ > 0 && !failed_) {
        std::vector<Reference> block(64 * 1024);
        std::uint64_t left = spilled_;
        off_t offset = 0;
        while (left > 0 && !failed_) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
            std::size_t got = 0;
            while (got < want * sizeof(Reference)) {
                // pread leaves the file's own offset alone, so a later spill still appends at the
                // end.
                const ssize_t n = pread(file_, reinterpret_cast<char*>(block.data()) + got,
                                        want * sizeof(Reference) - got, offset + static_cast<off_t>(got));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    failed_ = true;
                    return;
                }
                got += static_cast<std::size_t>(n);
            }
            for (std::size_t i = 0; i < want; ++i) withText(block[i]);
            offset += static_cast<off_t>(got);
            left -= want;
        }
    }
    for (const Reference& r : memory_) withText(r);
}

void ReferenceStore::addAll(ReferenceStore& from, const std::vector<std::uint32_t>& types) {
    // `types` needs an entry for each type in `from`; text numbers are kept as they are.
    from.forEachReference([&](const Reference& r, std::uint32_t text) { add(types[r.type], text, r.line); });
    failed_ = failed_ || from.failed_;
    from.memory_.clear();
    from.memory_.shrink_to_fit();
}

void ReferenceStore::setOrder(const std::vector<std::uint32_t>& order, const std::vector<std::uint64_t>& counts) {
    order_ = order;
    counts_ = counts;
    // UINT32_MAX marks a type that is not in the order, for which read returns 0.
    position_.assign(counts.size(), UINT32_MAX);
    for (std::size_t i = 0; i < order_.size(); ++i) position_[order_[i]] = static_cast<std::uint32_t>(i);
    windowValid_ = false;
}

// Groups the references of the types at positions [position, ...) of the
// order, as many as fit the memory bound (at least one type).
void ReferenceStore::loadWindow(std::size_t position) {
    windowFrom_ = position;
    windowTo_ = position;
    std::uint64_t total = 0;
    windowStart_.clear();
    while (windowTo_ < order_.size()) {
        const std::uint64_t n = counts_[order_[windowTo_]];
        // The first type is taken whatever its count, so one type larger than the bound still
        // loads whole.
        if (windowTo_ > windowFrom_ && total + n > MEMORY_RECORDS) break;
        windowStart_.push_back(total);
        total += n;
        ++windowTo_;
    }
    // The closing total gives the last type an end too: counts 3 and 5 make the starts 0, 3, 8.
    windowStart_.push_back(total);
    window_.assign(static_cast<std::size_t>(total), kxa_reference{});
    std::vector<std::uint64_t> fill(windowStart_.begin(), windowStart_.end() - 1);
    forEachReference([&](const Reference& r, std::uint32_t text) {
        const std::uint32_t p = r.type < position_.size() ? position_[r.type] : UINT32_MAX;
        if (p < windowFrom_ || p >= windowTo_) return;
        std::uint64_t& at = fill[p - windowFrom_];
        // Each type fills its own range in the order added; the check keeps a type with more
        // references than its count out of the next range.
        if (at < windowStart_[p - windowFrom_ + 1]) window_[static_cast<std::size_t>(at++)] = {text, r.line};
    });
    windowValid_ = true;
}

std::size_t ReferenceStore::read(std::uint32_t type, std::uint64_t first, kxa_reference* out, std::size_t capacity) {
    if (type >= position_.size() || position_[type] == UINT32_MAX) return 0;
    const std::size_t p = position_[type];
    if (!windowValid_ || p < windowFrom_ || p >= windowTo_) loadWindow(p);
    const std::uint64_t from = windowStart_[p - windowFrom_], to = windowStart_[p - windowFrom_ + 1];
    std::size_t n = 0;
    // `first` counts within the type: with a range of 3 to 8 and `first` 4, only entry 7 is copied
    // and 1 is returned.
    for (std::uint64_t i = from + first; i < to && n < capacity; ++i) out[n++] = window_[static_cast<std::size_t>(i)];
    return n;
}

}  // namespace kxa
