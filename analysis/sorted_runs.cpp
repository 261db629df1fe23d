/*
 * Sorts keys that may not fit in memory and gives back only their indexes. add gathers pairs until
 * their cost reaches the bound; writeRun then sorts them and appends them to the one spill that
 * all runs share, noting where the run starts and ends. indexesInOrder sorts in memory if no run
 * was written, else it merges the runs through a RunCursor each. A written entry is a 4-byte key
 * length, the key's bytes and the 8-byte index; writeRun and RunCursor::next must agree on this.
 */
#include "analysis/sorted_runs.h"

#include <algorithm>
#include <cstring>
#include <queue>

namespace kx {

namespace {

// What a key costs in memory beyond its bytes.
constexpr std::size_t KEY_OVERHEAD = 48;
constexpr std::size_t CURSOR_BUFFER = 64u << 10;

template <typename Number>
void appendNumber(Number n, std::string& out) {
    char bytes[sizeof n];
    std::memcpy(bytes, &n, sizeof n);
    out.append(bytes, sizeof n);
}

// One written run, read in order through a buffer of its own.
class RunCursor {
public:
    RunCursor(Spill& runs, std::uint64_t start, std::uint64_t end) : runs_(runs), at_(start), end_(end) {}

    // The next key and index; false at the run's end.
    bool next() {
        // at_ reaches end_ as soon as the last piece is loaded, so the run is over only when the
        // buffer is used up too.
        if (at_ == end_ && used_ == buffer_.size()) return false;
        std::uint32_t length = 0;
        take(sizeof length, reinterpret_cast<char*>(&length));
        key_.resize(length);
        take(length, key_.data());
        take(sizeof index_, reinterpret_cast<char*>(&index_));
        return true;
    }

    const std::string& key() const { return key_; }
    std::uint64_t index() const { return index_; }

private:
    void take(std::size_t n, char* out) {
        while (n > 0) {
            if (used_ == buffer_.size()) {
                // Stops at end_, where the next run may begin. An entry can straddle two buffers:
                // the loop copies what is left, refills and goes on.
                runs_.read(at_, static_cast<std::size_t>(std::min<std::uint64_t>(CURSOR_BUFFER, end_ - at_)), buffer_);
                at_ += buffer_.size();
                used_ = 0;
            }
            const std::size_t part = std::min(n, buffer_.size() - used_);
            std::memcpy(out, buffer_.data() + used_, part);
            used_ += part;
            out += part;
            n -= part;
        }
    }

    Spill& runs_;
    std::uint64_t at_, end_;
    std::string buffer_;
    std::size_t used_ = 0;
    std::string key_;
    std::uint64_t index_ = 0;
};

// Among equal keys the lower index goes first, which keeps ties in index order across runs as the
// stable sort does within one.
bool before(const std::string& a, std::uint64_t ia, const std::string& b, std::uint64_t ib) {
    const int c = a.compare(b);
    return c < 0 || (c == 0 && ia < ib);
}

}  // namespace

void SortedRuns::add(std::string_view key, std::uint64_t index) {
    run_.emplace_back(std::string(key), index);
    runBytes_ += key.size() + KEY_OVERHEAD;
    // A 16-byte key counts as 64 bytes, so the default bound of 16 MiB is reached at 262144 such
    // keys.
    if (runBytes_ >= runBound_) writeRun();
}

void SortedRuns::writeRun() {
    // Indexes come in increasing order, so the stable sort keeps ties in index order.
    std::stable_sort(run_.begin(), run_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::uint64_t start = runs_.size();
    std::string bytes;
    for (const auto& [key, index] : run_) {
        appendNumber(static_cast<std::uint32_t>(key.size()), bytes);
        bytes += key;
        appendNumber(index, bytes);
        if (bytes.size() >= CURSOR_BUFFER) {
            runs_.append(bytes);
            bytes.clear();
        }
    }
    runs_.append(bytes);
    written_.emplace_back(start, runs_.size());
    run_.clear();
    runBytes_ = 0;
}

Spill SortedRuns::indexesInOrder() {
    Spill order;
    std::string bytes;
    const auto put = [&](std::uint64_t index) {
        appendNumber(index, bytes);
        if (bytes.size() >= CURSOR_BUFFER) {
            order.append(bytes);
            bytes.clear();
        }
    };
    if (written_.empty()) {
        // One run in memory: sorted where it is.
        std::stable_sort(run_.begin(), run_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : run_) put(entry.second);
    } else {
        // The keys still in memory become the last run, so that the merge reads from the spill
        // alone.
        if (!run_.empty()) writeRun();
        std::vector<RunCursor> cursors;
        cursors.reserve(written_.size());
        for (const auto& [start, end] : written_) cursors.emplace_back(runs_, start, end);
        // A priority_queue keeps its largest element on top, so the comparison is turned round to
        // bring up the smallest key.
        const auto later = [&](std::size_t a, std::size_t b) {
            return before(cursors[b].key(), cursors[b].index(), cursors[a].key(), cursors[a].index());
        };
        std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
        for (std::size_t i = 0; i < cursors.size(); ++i)
            if (cursors[i].next()) heads.push(i);
        while (!heads.empty()) {
            const std::size_t i = heads.top();
            // The cursor leaves the heap before it moves on, since next() changes the key the heap
            // is ordered by.
            heads.pop();
            put(cursors[i].index());
            if (cursors[i].next()) heads.push(i);
        }
    }
    order.append(bytes);
    run_.clear();
    return order;
}

}  // namespace kx
