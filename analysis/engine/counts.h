#pragma once
// The count table: an open-addressing hash table of word types. The hot part
// of a type, its count and key, lives in one arena record, so a lookup
// touches a slot and a record; the cold part (shown form, references) apart.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engine/failure.h"
#include "analysis/engine/kxanalysis.h"
#include "analysis/engine/large_blocks.h"
#include "analysis/engine/mapped_array.h"
#include "analysis/engine/reference_store.h"
#include "analysis/engine/word_keys.h"

namespace kxa {
class SharedCounts;
}

struct kxa_counts {
    // Arena record, in 8-byte units: count; type index << 32 | key length;
    // the key's bytes, padded; (the text last counted + 1) << 32 | the
    // number of texts counted. An index keeps a reference per occurrence.
    struct Cold {
        std::uint64_t record;              // in the arena
        std::uint32_t shown, shownLength;  // in `shownArena`; length 0: the key
    };

    int options = 0;
    bool keepReferences = false;
    kxa::Failure failure;
    std::uint64_t tokens = 0;
    kxa::MappedArray<std::uint64_t> arena;
    kxa::MappedArray<Cold> types;
    kxa::LargeVector<char> shownArena;
    kxa::LargeVector<std::uint64_t> slots;  // tag << 40 | record + 1; 0 is empty
    kxa::ReferenceStore references;
    bool ordered = false;
    std::string scratch, shownScratch;  // a folded key, a shown form

    // Words waiting for their lookup, from this piece and those before:
    // looked up in batches of many words, their slots fetched ahead as they
    // come and their records before the batch's lookups, so that the cache
    // misses of rare words overlap instead of following one another. Their
    // keys are padded words in `keys`; a word whose shown form is not its key
    // (not ASCII) is kept in `shownWords`. The piece is copied padded, so that a
    // word is read eight bytes at a time.
    // Enough words for the misses of a batch's records to overlap.
    static constexpr std::size_t BATCH = 128;
    struct Pending {
        std::uint32_t key, keyLength;    // in `keys`, in words; in bytes
        std::uint32_t word, wordLength;  // in `shownWords`; length 0: shown as the key
        std::uint64_t hash;
        std::uint64_t line;
        std::uint64_t place;  // a shared table's: where the type was first met (kxa_feed)
        std::uint64_t count;  // a shared table's: how often
        std::uint32_t text;
        std::uint32_t texts;  // a shared table's: in how many texts, and kxa_feed's edge marks
    };
    struct Batch {
        std::vector<Pending> pending;
        std::vector<std::uint64_t> keys;
        std::size_t keysUsed = 0;
        std::string shownWords;
        bool shown = false;  // `shownWords` holds shown forms, not the words met
        // Room for a key of `n` words at the end of `keys`.
        std::uint64_t* keyRoom(std::size_t n) {
            if (keysUsed + n > keys.size()) growKeys(n);
            return keys.data() + keysUsed;
        }
        void growKeys(std::size_t n);
        void clear();
    };
    Batch waiting;
    // Set in a table counted by several feeds at once.
    std::unique_ptr<kxa::SharedCounts> shared;
    // While set, the type of every word looked up, in the order counted.
    std::vector<std::uint32_t>* lookedUp = nullptr;
    std::vector<std::uint32_t> positions;  // of the piece counts_positions gave last
    std::vector<std::uint32_t> positionTypes;  // its words' types, as looked up

    // The key length of record `r`; the slot that leads to it, tagged with
    // the high bits of its hash, and back.
    std::size_t keyLengthOf(std::uint64_t r) const { return static_cast<std::size_t>(arena[r + 1] & 0xffffffffULL); }
    static std::uint64_t slotOf(std::uint64_t hash, std::uint64_t r) { return ((hash >> 40) << 40) | (r + 1); }
    static std::uint64_t recordOfSlot(std::uint64_t slot) { return (slot & ((1ULL << 40) - 1)) - 1; }

    std::uint64_t& countOf(std::uint32_t type) { return arena[types[type].record]; }
    std::uint64_t countOf(std::uint32_t type) const { return arena[types[type].record]; }
    std::string_view keyOf(std::uint32_t type) const {
        const std::uint64_t r = types[type].record;
        return {reinterpret_cast<const char*>(&arena[r + 2]), keyLengthOf(r)};
    }
    std::string_view shownOf(std::uint32_t type) const {
        const Cold& t = types[type];
        return t.shownLength == 0 ? keyOf(type) : std::string_view(shownArena.data() + t.shown, t.shownLength);
    }
    // The word after the key of a record: the texts that hold the type.
    std::uint64_t& textsWord(std::uint64_t r) { return arena[r + 2 + kxa::wordsOf(keyLengthOf(r))]; }
    std::uint64_t textsOf(std::uint32_t type) const {
        const std::uint64_t r = types[type].record;
        return arena[r + 2 + kxa::wordsOf(keyLengthOf(r))] & 0xffffffffULL;
    }
    std::uint64_t referencesOf(std::uint32_t type) const { return keepReferences ? countOf(type) : 0; }

    // The arena record of the padded `key`; a new type, shown as `shown()`
    // ("": as the key), when absent. The caller has made room for it.
    template <typename Shown>
    std::uint64_t findWords(const std::uint64_t* key, std::size_t length, std::uint64_t hash, Shown&& shown);
    std::uint32_t typeOfRecord(std::uint64_t record) const { return static_cast<std::uint32_t>(arena[record + 1] >> 32); }
    void count(std::uint64_t record, std::uint32_t text, std::uint64_t line);
    bool add(kxa_segmenter& words, const char* piece, std::size_t length, std::uint32_t text, std::uint64_t line);
    // As add, and the piece's positions in order in `positions`: each
    // word's type, KXA_BREAK where a word sequence cannot go on (positions.cpp).
    bool addPositions(kxa_segmenter& words, const char* piece, std::size_t length, std::uint32_t text, std::uint64_t line,
                      std::vector<std::uint32_t>& out);
    void merge(kxa_counts& from);
    // Looks up every word of `batch`, calling each(record, word), and empties it.
    template <typename Each>
    void lookUp(Batch& batch, Each&& each);
    // The shown form of a waiting word: "" when it is its key.
    std::string_view shownOf(const Batch& batch, const Pending& word);
    // Shows type `type` as `shown` ("": as its key) from now on.
    void reshow(std::uint32_t type, std::string_view shown);
    // Empties the table, keeping its room.
    void clear();
    kxa_counts();
    ~kxa_counts();
    // Looks up the words still waiting: before the table is read. A failure
    // marks the table failed.
    void flush() noexcept;
    // The first failure of the counting or of its references.
    const kxa::Failure& firstFailure() const { return failure.failed() ? failure : references.failure(); }

private:
    // The piece as the segmenter reads it (padded), with the table made.
    const char* padded(kxa_segmenter& segmenter, const char* piece, std::size_t length);
    void lookUpPending();
    bool addWord(const char* piece, std::size_t start, std::size_t n, std::uint32_t text, std::uint64_t line);
    [[gnu::noinline]] bool addOther(const char* word, std::size_t n, std::uint64_t* key, Pending& p);
    std::uint64_t insert(std::string_view key, std::uint64_t hash, std::string_view shown, std::size_t slot);
    void grow();
};

inline void kxa_counts::count(std::uint64_t record, std::uint32_t text, std::uint64_t line) {
    ++arena[record];
    ++tokens;
    std::uint64_t& texts = textsWord(record);
    const std::uint64_t mark = static_cast<std::uint64_t>(text) + 1;
    if ((texts >> 32) != mark) texts = (mark << 32) | ((texts & 0xffffffffULL) + 1);
    if (keepReferences) references.add(typeOfRecord(record), text, line);
}

// The key of the word [start, start + n) of the (padded) piece, pending.
// ASCII folds to lower case, and its shown form is its key.
inline bool kxa_counts::addWord(const char* piece, std::size_t start, std::size_t n, std::uint32_t text,
                                std::uint64_t line) {
    Batch& batch = waiting;
    std::uint64_t* key = batch.keyRoom(kxa::wordsOf(n));
    bool ascii = true;
    const std::uint64_t hash = kxa::asciiKey(piece + start, n, (options & KXA_CASE) != 0, key, ascii);
    // Made in place: a record copied from the stack stalls on its halves.
    Pending& p = batch.pending.emplace_back();
    p.key = static_cast<std::uint32_t>(batch.keysUsed);
    p.keyLength = static_cast<std::uint32_t>(n);
    p.word = 0;
    p.wordLength = 0;
    p.line = line;
    p.text = text;
    p.hash = hash;
    const bool ok = ascii || addOther(piece + start, n, key, p);
    __builtin_prefetch(&slots[static_cast<std::size_t>(p.hash) & (slots.size() - 1)]);
    batch.keysUsed += kxa::wordsOf(p.keyLength);
    return ok;
}

template <typename Shown>
std::uint64_t kxa_counts::findWords(const std::uint64_t* key, std::size_t length, std::uint64_t hash, Shown&& shown) {
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t tag = hash >> 40;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == 0) return insert({reinterpret_cast<const char*>(key), length}, hash, shown(), i);
        if ((slot >> 40) != tag) continue;
        const std::uint64_t r = recordOfSlot(slot);
        if (keyLengthOf(r) == length && kxa::sameWords(&arena[r + 2], key, length)) return r;
    }
}

template <typename Each>
void kxa_counts::lookUp(Batch& batch, Each&& each) {
    while ((types.size() + batch.pending.size() + 1) * 4 >= slots.size() * 3) grow();
    const std::size_t mask = slots.size() - 1;
    // BATCH words at a time: their slots fetched ahead, then their records.
    for (std::size_t first = 0; first < batch.pending.size(); first += BATCH) {
        const std::size_t last = std::min(batch.pending.size(), first + BATCH);
        for (std::size_t i = first; i < last; ++i) __builtin_prefetch(&slots[static_cast<std::size_t>(batch.pending[i].hash) & mask]);
        // The record of the first slot of the word's tag, where a lookup
        // ends but for a tag met twice, from its head to where its texts are.
        for (std::size_t i = first; i < last; ++i) {
            const std::uint64_t hash = batch.pending[i].hash, tag = hash >> 40;
            for (std::size_t k = static_cast<std::size_t>(hash) & mask; slots[k] != 0; k = (k + 1) & mask) {
                if ((slots[k] >> 40) != tag) continue;
                const std::uint64_t r = recordOfSlot(slots[k]);
                __builtin_prefetch(&arena[r]);
                __builtin_prefetch(&arena[r + 2 + kxa::wordsOf(batch.pending[i].keyLength)]);
                break;
            }
        }
        for (std::size_t i = first; i < last; ++i) {
            const Pending& p = batch.pending[i];
            each(findWords(batch.keys.data() + p.key, p.keyLength, p.hash, [&] { return shownOf(batch, p); }), p);
        }
    }
    batch.clear();
}
