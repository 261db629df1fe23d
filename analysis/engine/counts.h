#pragma once
// The count table: an open-addressing hash table of word types whose keys
// and shown forms live in one arena, with the references of an index.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engine/kxanalysis.h"
#include "analysis/engine/reference_store.h"

struct kxa_counts {
    struct Type {
        std::uint64_t hash;
        std::uint32_t key, keyLength;      // in the arena
        std::uint32_t shown, shownLength;  // in the arena
        std::uint64_t count = 0;
        std::uint64_t references = 0;
        std::uint32_t lastText = UINT32_MAX;
        std::uint64_t lastLine = 0;
    };

    int options = 0;
    bool keepReferences = false;
    bool failed = false;
    std::uint64_t tokens = 0;
    std::vector<Type> types;
    std::vector<char> arena;
    std::vector<std::uint64_t> slots;  // (hash high bits << 32 | type + 1); 0 is empty
    kxa::ReferenceStore references;
    bool ordered = false;
    std::string scratch, shownScratch;

    // The type of `key`; a new one, shown as `shown()`, when absent.
    template <typename Shown>
    std::uint32_t find(std::string_view key, std::uint64_t hash, Shown&& shown);
    void count(std::uint32_t type, std::uint32_t text, std::uint64_t line);
    bool add(kxa_segmenter& words, const char* piece, std::size_t length, std::uint32_t text, std::uint64_t line);
    void merge(kxa_counts& from);

private:
    std::uint32_t store(std::string_view bytes);
    void grow();
};

namespace kxa {

inline std::uint64_t mixHash(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

inline std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
    return mixHash(h);
}

}  // namespace kxa

template <typename Shown>
std::uint32_t kxa_counts::find(std::string_view key, std::uint64_t hash, Shown&& shown) {
    if ((types.size() + 1) * 4 >= slots.size() * 3) grow();
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t tag = hash >> 32;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == 0) {
            const auto index = static_cast<std::uint32_t>(types.size());
            Type t{};
            t.hash = hash;
            t.key = store(key);
            t.keyLength = static_cast<std::uint32_t>(key.size());
            const std::string_view s = shown();
            if (s == key) {
                t.shown = t.key;
                t.shownLength = t.keyLength;
            } else {
                t.shown = store(s);
                t.shownLength = static_cast<std::uint32_t>(s.size());
            }
            types.push_back(t);
            slots[i] = (tag << 32) | (index + 1ULL);
            return index;
        }
        if ((slot >> 32) != tag) continue;
        const auto index = static_cast<std::uint32_t>(slot & 0xffffffffULL) - 1;
        const Type& t = types[index];
        if (t.keyLength == key.size() && std::string_view(arena.data() + t.key, t.keyLength) == key) return index;
    }
}
