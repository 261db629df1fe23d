#pragma once
// The count table: an open-addressing hash table of word types. The hot part
// of a type, its count and key, lives in one arena record, so a lookup
// touches a slot and a record; the cold part (shown form, references) apart.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engine/kxanalysis.h"
#include "analysis/engine/reference_store.h"

struct kxa_counts {
    // Arena record, in 8-byte units: count; type index << 32 | key length;
    // the key's bytes, padded; for an index, the (text, line) last counted
    // and the number of references.
    struct Cold {
        std::uint64_t record;              // in the arena
        std::uint32_t shown, shownLength;  // in `shownArena`; length 0: the key
    };

    int options = 0;
    bool keepReferences = false;
    bool failed = false;
    std::uint64_t tokens = 0;
    std::vector<std::uint64_t> arena;
    std::vector<Cold> types;
    std::vector<char> shownArena;
    std::vector<std::uint64_t> slots;  // tag << 40 | record + 1; 0 is empty
    kxa::ReferenceStore references;
    bool ordered = false;
    std::string scratch, shownScratch;

    // Words of a piece waiting for their lookup: looked up in batches, with
    // their slots and records fetched ahead, so that the cache misses of
    // rare words overlap instead of following one another.
    struct Pending {
        std::uint32_t key, keyLength;  // in `keys`
        std::uint32_t word, wordLength;  // in the piece
        std::uint64_t hash;
    };
    std::vector<Pending> pending;
    std::string keys;

    std::uint64_t& countOf(std::uint32_t type) { return arena[types[type].record]; }
    std::uint64_t countOf(std::uint32_t type) const { return arena[types[type].record]; }
    std::string_view keyOf(std::uint32_t type) const {
        const std::uint64_t r = types[type].record;
        return {reinterpret_cast<const char*>(&arena[r + 2]), static_cast<std::size_t>(arena[r + 1] & 0xffffffffULL)};
    }
    std::string_view shownOf(std::uint32_t type) const {
        const Cold& t = types[type];
        return t.shownLength == 0 ? keyOf(type) : std::string_view(shownArena.data() + t.shown, t.shownLength);
    }
    // The words after the key of a record: the last (text, line), the references.
    std::uint64_t* referenceWords(std::uint64_t r) { return &arena[r + 2 + ((arena[r + 1] & 0xffffffffULL) + 7) / 8]; }
    std::uint64_t referencesOf(std::uint32_t type) const {
        if (!keepReferences) return 0;
        const std::uint64_t r = types[type].record;
        return arena[r + 2 + ((arena[r + 1] & 0xffffffffULL) + 7) / 8 + 1];
    }

    // The arena record of `key`; a new type, shown as `shown()` ("": as the
    // key), when absent.
    template <typename Shown>
    std::uint64_t find(std::string_view key, std::uint64_t hash, Shown&& shown);
    std::uint32_t typeOfRecord(std::uint64_t record) const { return static_cast<std::uint32_t>(arena[record + 1] >> 32); }
    void count(std::uint64_t record, std::uint32_t text, std::uint64_t line);
    bool add(kxa_segmenter& words, const char* piece, std::size_t length, std::uint32_t text, std::uint64_t line);
    void merge(kxa_counts& from);

private:
    bool lookUpPending(const char* piece, std::uint32_t text, std::uint64_t line);
    std::uint64_t insert(std::string_view key, std::uint64_t hash, std::string_view shown, std::size_t slot);
    void grow();
};

namespace kxa {

inline std::uint64_t mixHash(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Eight bytes at a time: a word's key is short, and a chain of one multiply
// per byte would be most of the cost of counting it.
inline std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
    }
    if (i < bytes.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes.data() + i, bytes.size() - i);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
    }
    return mixHash(h);
}

}  // namespace kxa

namespace kxa {

// A record's key, zero-padded to whole words, against a key of its length:
// most keys are short, and a call of memcmp would cost more than the compare.
inline bool sameKey(const std::uint64_t* stored, std::string_view key) {
    if (key.size() > 16) return std::memcmp(stored, key.data(), key.size()) == 0;
    std::uint64_t words[2] = {0, 0};
    std::memcpy(words, key.data(), key.size());
    return stored[0] == words[0] && (key.size() <= 8 || stored[1] == words[1]);
}

}  // namespace kxa

template <typename Shown>
std::uint64_t kxa_counts::find(std::string_view key, std::uint64_t hash, Shown&& shown) {
    if ((types.size() + 1) * 4 >= slots.size() * 3) grow();
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t tag = hash >> 40;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == 0) return insert(key, hash, shown(), i);
        if ((slot >> 40) != tag) continue;
        const std::uint64_t r = (slot & ((1ULL << 40) - 1)) - 1;
        const std::uint64_t head = arena[r + 1];
        if ((head & 0xffffffffULL) == key.size() && kxa::sameKey(&arena[r + 2], key)) return r;
    }
}
