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
// References of a part in memory, and those read or written in one call.
constexpr std::size_t PART_RECORDS = ReferenceStore::MEMORY_LIMIT / 16;
constexpr std::size_t BLOCK_RECORDS = 4096;

// A private temporary file, gone from its folder as soon as it is made.
OwnedFd privateTemporary(Failure& failure) {
    std::string name = temporaryFolder();
    name += "/kxanalysis-XXXXXX";
    OwnedFd fd(mkostemp(name.data(), O_CLOEXEC));
    if (fd.valid())
        unlink(name.c_str());
    else
        failure.mark(KXA_NO_TEMPORARY, errno);
    return fd;
}

// The engine links only ICU, so it keeps its own loops over pwrite and pread.
bool writeAllAt(int fd, const void* data, std::size_t length, std::uint64_t offset, Failure& failure) {
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = pwrite(fd, bytes, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure.mark(writeFailure(n < 0 ? errno : ENOSPC), n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAllAt(int fd, void* data, std::size_t length, std::uint64_t offset, Failure& failure) {
    auto* bytes = static_cast<char*>(data);
    while (length > 0) {
        const ssize_t n = pread(fd, bytes, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure.mark(KXA_IO_ERROR, n < 0 ? errno : EIO);
            return false;
        }
        bytes += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads `count` records of `T` from `offset` (in records) on, a block at a time: each(record).
template <typename T, typename Each>
void readRecords(int fd, std::uint64_t offset, std::uint64_t count, Failure& failure, Each&& each) {
    std::vector<T> block(BLOCK_RECORDS);
    while (count > 0 && !failure.failed()) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, block.size()));
        if (!readAllAt(fd, block.data(), n * sizeof(T), offset * sizeof(T), failure)) return;
        for (std::size_t i = 0; i < n; ++i) each(block[i]);
        offset += n;
        count -= n;
    }
}

}  // namespace

const char* temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

void ReferenceStore::add(std::uint32_t type, std::uint32_t text, std::uint64_t line) {
    // Must run before the push, while size() still leaves out the new reference: with 3 stored and
    // text 9 arriving, the entry is (9, 3).
    if (texts_.empty() || texts_.back().first != text) texts_.emplace_back(text, size());
    memory_.push_back({type, static_cast<std::uint32_t>(std::min<std::uint64_t>(line, UINT32_MAX))});
    if (memory_.size() >= MEMORY_RECORDS) spill();
}

void ReferenceStore::spill() {
    if (!failure_.failed() && !file_.valid()) file_ = privateTemporary(failure_);
    if (!failure_.failed())
        writeAllAt(file_.get(), memory_.data(), memory_.size() * sizeof(Reference), spilled_ * sizeof(Reference), failure_);
    spilled_ += memory_.size();
    memory_.clear();
}

// Every reference in the order added, the file's then memory's, with its text.
template <typename Each>
void ReferenceStore::forEachReference(Each&& each) {
    std::size_t textAt = 0;
    std::uint64_t position = 0;
    const auto withText = [&](const Reference& r) {
        while (textAt + 1 < texts_.size() && texts_[textAt + 1].second <= position) ++textAt;
        ++position;
        each(r, texts_[textAt].first);
    };
    if (spilled_ > 0) readRecords<Reference>(file_.get(), 0, spilled_, failure_, withText);
    for (const Reference& r : memory_) withText(r);
}

void ReferenceStore::addAll(ReferenceStore& from, const std::vector<std::uint32_t>& types) {
    from.forEachReference([&](const Reference& r, std::uint32_t text) { add(types[r.type], text, r.line); });
    failure_.keep(from.failure_);
    from.memory_.clear();
    from.memory_.shrink_to_fit();
}

void ReferenceStore::setOrder(const std::vector<std::uint32_t>& order, const std::vector<std::uint64_t>& counts) {
    position_.assign(counts.size(), UINT32_MAX);
    start_.assign(order.size() + 1, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        position_[order[i]] = static_cast<std::uint32_t>(i);
        start_[i + 1] = start_[i] + counts[order[i]];
    }
    // Parts of consecutive positions, each at most the bound unless one type alone is more.
    parts_.clear();
    partOf_.assign(order.size(), 0);
    for (std::size_t p = 0; p < order.size();) {
        Part part{p, p + 1, start_[p]};
        while (part.to < order.size() && start_[part.to + 1] - part.offset <= PART_RECORDS) ++part.to;
        std::fill(partOf_.begin() + static_cast<std::ptrdiff_t>(part.from), partOf_.begin() + static_cast<std::ptrdiff_t>(part.to),
                  static_cast<std::uint32_t>(parts_.size()));
        parts_.push_back(part);
        p = part.to;
    }
    loaded_ = SIZE_MAX;
    window_.clear();
    if (parts_.size() > 1 || start_.back() > PART_RECORDS) cutIntoParts();
}

// Writes every reference to its part's place in a second file, in one pass:
// each part is then one stretch of that file, in the order the references came.
void ReferenceStore::cutIntoParts() {
    // Memory's references go to the spill file, so that memory holds one part at a time.
    if (!memory_.empty()) spill();
    memory_.shrink_to_fit();
    partsFile_ = OwnedFd();
    if (!failure_.failed()) partsFile_ = privateTemporary(failure_);
    if (failure_.failed()) return;
    std::vector<std::vector<Placed>> waiting(parts_.size());
    std::vector<std::uint64_t> written(parts_.size(), 0);
    const auto flush = [&](std::size_t k) {
        const std::uint64_t at = (parts_[k].offset + written[k]) * sizeof(Placed);
        if (writeAllAt(partsFile_.get(), waiting[k].data(), waiting[k].size() * sizeof(Placed), at, failure_))
            written[k] += waiting[k].size();
        waiting[k].clear();
    };
    forEachReference([&](const Reference& r, std::uint32_t text) {
        const std::uint32_t p = r.type < position_.size() ? position_[r.type] : UINT32_MAX;
        if (p == UINT32_MAX || failure_.failed()) return;
        const std::size_t k = partOf_[p];
        if (waiting[k].capacity() == 0) waiting[k].reserve(BLOCK_RECORDS);
        waiting[k].push_back({p, text, r.line});
        if (waiting[k].size() == BLOCK_RECORDS) flush(k);
    });
    for (std::size_t k = 0; k < parts_.size(); ++k)
        if (!waiting[k].empty()) flush(k);
}

// Groups the references of part `k` by position; within a position they stay in the order added.
void ReferenceStore::load(std::size_t k) {
    const Part& part = parts_[k];
    const std::uint64_t base = start_[part.from];
    window_.assign(static_cast<std::size_t>(start_[part.to] - base), Located{});
    std::vector<std::uint64_t> fill(start_.begin() + static_cast<std::ptrdiff_t>(part.from),
                                    start_.begin() + static_cast<std::ptrdiff_t>(part.to));
    const auto place = [&](std::uint32_t p, std::uint32_t text, std::uint32_t line) {
        std::uint64_t& at = fill[p - part.from];
        if (at < start_[p + 1]) window_[static_cast<std::size_t>(at++ - base)] = {text, line};
    };
    if (partsFile_.valid())
        readRecords<Placed>(partsFile_.get(), part.offset, start_[part.to] - base, failure_,
                            [&](const Placed& r) { place(r.position, r.text, r.line); });
    else
        forEachReference([&](const Reference& r, std::uint32_t text) {
            const std::uint32_t p = r.type < position_.size() ? position_[r.type] : UINT32_MAX;
            if (p != UINT32_MAX) place(p, text, r.line);
        });
    loaded_ = k;
}

// A part of one type past the bound is read from its file in place.
std::size_t ReferenceStore::readLarge(const Part& part, std::uint64_t first, kxa_reference* out, std::size_t capacity) {
    const std::uint64_t count = start_[part.to] - part.offset;
    std::size_t n = 0;
    if (first < count)
        readRecords<Placed>(partsFile_.get(), part.offset + first, std::min<std::uint64_t>(count - first, capacity), failure_,
                            [&](const Placed& r) { out[n++] = {r.text, r.line}; });
    return n;
}

std::size_t ReferenceStore::read(std::uint32_t type, std::uint64_t first, kxa_reference* out, std::size_t capacity) {
    if (type >= position_.size() || position_[type] == UINT32_MAX || failure_.failed()) return 0;
    const std::size_t p = position_[type];
    const std::size_t k = partOf_[p];
    const Part& part = parts_[k];
    if (start_[part.to] - part.offset > PART_RECORDS) return readLarge(part, first, out, capacity);
    if (loaded_ != k) load(k);
    const std::uint64_t base = start_[part.from];
    std::size_t n = 0;
    for (std::uint64_t i = start_[p] + first; i < start_[p + 1] && n < capacity; ++i) {
        const Located& r = window_[static_cast<std::size_t>(i - base)];
        out[n++] = {r.text, r.line};
    }
    return n;
}

}  // namespace kxa
