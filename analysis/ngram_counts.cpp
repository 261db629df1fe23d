/*
 * Counts n-grams in a hash table that moves its entries to 64 partitions when doubling would pass
 * the bound. Added n-grams wait in a small ring and are merged oldest first, so records reach the
 * table in text order, which the count of texts depends on. Entries lie in one flat array in order
 * of arrival, and the slots hold only their numbers and hash tags. At the end, unspilled entries
 * are handed out directly; otherwise each partition is counted by a fresh table one level deeper,
 * which may spill in its turn.
 */
#include "analysis/ngram_counts.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/text_files.h"

namespace kx {

namespace {

constexpr std::size_t PARTITIONS = 64;
// Must stay the base-2 logarithm of PARTITIONS: the top 6 bits of a hash give 0 to 63.
constexpr unsigned PARTITION_BITS = 6;
constexpr std::size_t BUFFER = 16 * 1024;  // bytes of records held per partition before writing
// A power of two, kept so by doubling, because slots are found with the mask size - 1.
constexpr std::size_t FIRST_SLOTS = 16;
constexpr unsigned DEEPEST = 8;  // a partition this deep grows past the bound instead
// A slot: the high half of its entry's hash, to pass over most others
// without reading them, and the entry's number + 1.
constexpr std::uint64_t TAG = 0xffffffff00000000ULL;

// Offsets from the end of a record's n types. The count takes two 32-bit words: low 5 and high 1
// make 4294967301.
enum Field { COUNT_LOW, COUNT_HIGH, TEXTS, FIRST, LAST };

std::uint64_t countOf(const std::uint32_t* fields) { return fields[COUNT_LOW] | (std::uint64_t{fields[COUNT_HIGH]} << 32); }

void setCount(std::uint32_t* fields, std::uint64_t count) {
    fields[COUNT_LOW] = static_cast<std::uint32_t>(count);
    fields[COUNT_HIGH] = static_cast<std::uint32_t>(count >> 32);
}

}  // namespace

// The file is made when `held` first fills its buffer. What is in `held` is newer than what is in
// the file.
struct NgramCounts::Partition {
    std::unique_ptr<ScratchFile> file;
    std::string held;
};

NgramCounts::NgramCounts(std::size_t n, std::size_t bound, unsigned level)
    : n_(n), bound_(bound), level_(level), ahead_(AHEAD * stride()) {}

// Defined here, where Partition is a complete type, as the vector of partitions needs to destroy
// it.
NgramCounts::~NgramCounts() = default;

std::uint64_t NgramCounts::hashOf(const std::uint32_t* types) const {
    // The level seeds the hash. Records of one partition share their top bits at this level; under
    // the same seed they would all fall into a single partition again.
    std::uint64_t h = 0x9e3779b97f4a7c15ULL * (level_ + 1);
    for (std::size_t i = 0; i < n_; ++i) {
        h = (h ^ types[i]) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 29);
}

// The record waits AHEAD n-grams while its slot is fetched, so that the
// cache misses of n-grams that follow one another overlap.
void NgramCounts::add(const std::uint32_t* types, std::uint32_t text) {
    const std::size_t at = (aheadFirst_ + aheadCount_) % AHEAD;
    std::uint32_t* record = &ahead_[at * stride()];
    std::memcpy(record, types, n_ * sizeof(std::uint32_t));
    std::uint32_t* fields = record + n_;
    setCount(fields, 1);
    fields[TEXTS] = 1;
    fields[FIRST] = fields[LAST] = text;
    aheadHashes_[at] = hashOf(record);
    // Merely a hint: if the table grows before the merge, merge finds the slot anew from the hash.
    if (!slots_.empty()) __builtin_prefetch(&slots_[aheadHashes_[at] & (slots_.size() - 1)]);
    ++total_;
    if (++aheadCount_ == AHEAD) mergeOldest();
}

void NgramCounts::mergeOldest() {
    merge(&ahead_[aheadFirst_ * stride()], aheadHashes_[aheadFirst_]);
    aheadFirst_ = (aheadFirst_ + 1) % AHEAD;
    --aheadCount_;
}

// Adds a record's count and texts to its entry; records come in text order.
void NgramCounts::merge(const std::uint32_t* record, std::uint64_t hash) {
    // Keeps the table at most three quarters full: 16 slots take 12 entries and the 13th calls
    // grow. A free slot therefore remains, which ends the probing below.
    if ((used_ + 1) * 4 > slots_.size() * 3) grow();
    // Taken after grow, which may have changed the number of slots.
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = hash & TAG;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) {
            entries_.insert(entries_.end(), record, record + stride());
            // The number is stored plus one, so that a used slot is never 0.
            slots_[i] = tag | ++used_;
            return;
        }
        if ((slot & TAG) != tag) continue;
        std::uint32_t* entry = &entries_[((slot & ~TAG) - 1) * stride()];
        if (!std::equal(record, record + n_, entry)) continue;
        std::uint32_t* fields = entry + n_;
        const std::uint32_t* adding = record + n_;
        setCount(fields, countOf(fields) + countOf(adding));
        // A text that ends one record and begins the next must count once: 3 texts ending in text
        // 7, plus 2 starting with text 7, make 4.
        fields[TEXTS] += adding[TEXTS] - (fields[LAST] == adding[FIRST] ? 1 : 0);
        fields[LAST] = adding[LAST];
        return;
    }
}

// Doubles the slots, or spills when the doubled table would pass the bound.
void NgramCounts::grow() {
    const std::size_t slots = slots_.empty() ? FIRST_SLOTS : slots_.size() * 2;
    const std::size_t bytes = slots * sizeof(std::uint64_t) + slots * 3 / 4 * stride() * sizeof(std::uint32_t);
    // The first table is made whatever the bound. After a spill the slots keep their size and are
    // empty, so the caller can insert at once.
    if (!slots_.empty() && bytes > bound_ && level_ < DEEPEST) {
        spill();
        return;
    }
    slots_.assign(slots, 0);
    entries_.reserve(slots * 3 / 4 * stride());
    const std::size_t mask = slots - 1;
    // Entries stay where they are and are all different, so refilling needs no comparison.
    for (std::size_t e = 0; e < used_; ++e) {
        const std::uint64_t hash = hashOf(&entries_[e * stride()]);
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = (hash & TAG) | (e + 1);
    }
}

// Every entry to its partition's temporary, by the high bits of its hash;
// the table starts again empty.
void NgramCounts::spill() {
    if (partitions_.empty()) partitions_.resize(PARTITIONS);
    const std::size_t bytes = stride() * sizeof(std::uint32_t);
    for (std::size_t e = 0; e < used_; ++e) {
        const std::uint32_t* entry = &entries_[e * stride()];
        // The partition comes from the high bits and the slot from the low ones. Equal n-grams
        // have equal hashes, so all records of one meet in the same partition.
        Partition& p = partitions_[hashOf(entry) >> (64 - PARTITION_BITS)];
        p.held.append(reinterpret_cast<const char*>(entry), bytes);
        if (p.held.size() < BUFFER) continue;
        if (!p.file) p.file = textFiles().newScratchFile();
        p.file->append(p.held);
        p.held.clear();
    }
    entries_.clear();
    used_ = 0;
    std::fill(slots_.begin(), slots_.end(), 0);
}

void NgramCounts::countPartition(Partition& partition, const Each& each) {
    NgramCounts part(n_, bound_, level_ + 1);
    const std::size_t bytes = stride() * sizeof(std::uint32_t);
    std::vector<std::uint32_t> record(stride());
    const auto mergeAll = [&](std::string_view chunk) {
        for (std::size_t at = 0; at + bytes <= chunk.size(); at += bytes) {
            std::memcpy(record.data(), chunk.data() + at, bytes);
            // Merged directly, since add would set the count back to 1. The hash is taken anew
            // with the deeper level's seed.
            part.merge(record.data(), part.hashOf(record.data()));
        }
    };
    if (partition.file) {
        // Room for whole records: with n = 2 a record has 28 bytes and the chunk 65520.
        std::string chunk(BUFFER / bytes * bytes * 4, '\0');
        std::size_t filled = 0;
        for (;;) {
            const std::size_t n = partition.file->read(chunk.data() + filled, chunk.size() - filled);
            filled += n;
            // A read may end inside a record; its first bytes move to the front of the chunk and
            // the next read continues after them.
            const std::size_t whole = filled / bytes * bytes;
            mergeAll(std::string_view(chunk).substr(0, whole));
            chunk.erase(0, whole);
            chunk.resize(BUFFER / bytes * bytes * 4, '\0');
            filled -= whole;
            if (n == 0) break;
        }
        partition.file.reset();
    }
    // After the file, because these records are the later ones in text order.
    mergeAll(partition.held);
    partition.held = std::string();
    part.finish(each);
}

void NgramCounts::finish(const Each& each) {
    while (aheadCount_ > 0) mergeOldest();
    if (partitions_.empty()) {
        for (std::size_t e = 0; e < used_; ++e) {
            const std::uint32_t* entry = &entries_[e * stride()];
            each(entry, countOf(entry + n_), entry[n_ + TEXTS]);
        }
    } else {
        // The rest of the table joins the partitions, so that each n-gram is reported once with
        // its full count.
        spill();
        // Swapping gives the memory back, where clear would keep it, before the partitions build
        // their own tables.
        std::vector<std::uint32_t>().swap(entries_);
        std::vector<std::uint64_t>().swap(slots_);
        for (Partition& p : partitions_) countPartition(p, each);
        partitions_.clear();
    }
    entries_.clear();
    slots_.clear();
    used_ = 0;
}

}  // namespace kx
