/*
 * Counts words in an open-addressed hash table. `slots` points to records in `arena`, which hold
 * each type's count and key, while `types` lists the records by type index. add segments a piece
 * and collects its words in the batch `waiting`; a full batch is looked up at once, and new keys
 * go through insert. Whatever reads or merges a table must flush it first, as a part-filled batch
 * is not yet counted.
 */
#include "analysis/engine/counts.h"

#include <algorithm>

#include "analysis/engine/segmenter.h"
#include "analysis/engine/shared_counts.h"  // the destructor of `shared`
#include "analysis/engine/unicode_text.h"

// `slot` must be the empty slot where the search for `key` ended, with no grow in between. A
// record holds its count, then the type index above the key length, then the key and one more
// word: type 5 with the key "der" has 5 << 32 | 3 in its second word and takes four words.
std::uint64_t kxa_counts::insert(std::string_view key, std::uint64_t hash, std::string_view shown, std::size_t slot) {
    const auto index = static_cast<std::uint32_t>(types.size());
    const std::uint64_t record = arena.size();
    const std::size_t keyWords = kxa::wordsOf(key.size());
    // The zero fill also clears the bytes after the key in its last word. Keys are hashed by whole
    // words, so stray bytes there would make equal keys differ.
    arena.resize(record + 3 + keyWords, 0);
    arena[record + 1] = (static_cast<std::uint64_t>(index) << 32) | key.size();
    std::memcpy(&arena[record + 2], key.data(), key.size());
    Cold cold{record, 0, 0};
    // A shown form equal to the key is not stored: length 0 stands for "as the key".
    if (!shown.empty() && shown != key) {
        cold.shown = static_cast<std::uint32_t>(shownArena.size());
        cold.shownLength = static_cast<std::uint32_t>(shown.size());
        shownArena.insert(shownArena.end(), shown.begin(), shown.end());
    }
    types.push_back(cold);
    // The slot keeps the record's position and not a pointer, because `arena` moves when it grows.
    slots[slot] = slotOf(hash, record);
    return record;
}

// Sizes run 4096, 8192 and so on, powers of two, so that `mask` can replace a division. The new
// slots are filled aside and swapped in last, so a failed allocation leaves the old ones usable.
// Records stay where they are.
void kxa_counts::grow() {
    kxa::LargeVector<std::uint64_t> larger(slots.empty() ? 4096 : slots.size() * 2, 0);
    const std::size_t mask = larger.size() - 1;
    for (std::uint32_t type = 0; type < types.size(); ++type) {
        const std::uint64_t r = types[type].record;
        const std::uint64_t hash = kxa::hashWords(&arena[r + 2], keyLengthOf(r));
        // No keys are compared, since the types are distinct already: the first free slot will do,
        // wrapping from the last to slot 0.
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (larger[i] != 0) i = (i + 1) & mask;
        larger[i] = slotOf(hash, r);
    }
    slots.swap(larger);
}

kxa_counts::kxa_counts() = default;
kxa_counts::~kxa_counts() = default;

// An empty result tells insert that the word is shown as its key. The view may lie in
// shownScratch, so it holds only until the next call.
std::string_view kxa_counts::shownOf(const Batch& batch, const Pending& word) {
    if (word.wordLength == 0) return {};
    if (batch.shown) return {batch.shownWords.data() + word.word, word.wordLength};
    shownScratch.clear();
    if (!kxa::appendShown({batch.shownWords.data() + word.word, word.wordLength}, (options & KXA_CASE) != 0, shownScratch))
        failure.mark(KXA_ICU_FAILED);
    return shownScratch;
}

// The new form is appended and the old bytes stay unused in shownArena. `shown` must not point
// into shownArena, which may move during the insert.
void kxa_counts::reshow(std::uint32_t type, std::string_view shown) {
    Cold& cold = types[type];
    if (shown.empty() || shown == keyOf(type)) {
        cold.shownLength = 0;
        return;
    }
    cold.shown = static_cast<std::uint32_t>(shownArena.size());
    cold.shownLength = static_cast<std::uint32_t>(shown.size());
    shownArena.insert(shownArena.end(), shown.begin(), shown.end());
}

void kxa_counts::lookUpPending() {
    lookUp(waiting, [this](std::uint64_t record, const Pending& p) {
        count(record, p.text, p.line);
        if (lookedUp != nullptr) lookedUp->push_back(typeOfRecord(record));
    });
}

void kxa_counts::flush() noexcept {
    if (waiting.pending.empty()) return;
    try {
        lookUpPending();
    } catch (...) {
        // Part of the batch may have been counted before the exception, so the rest is dropped:
        // looking it up again would count those words twice.
        failure.mark(KXA_OUT_OF_MEMORY);
        waiting.clear();
    }
}

void kxa_counts::clear() {
    arena.clear();
    types.clear();
    shownArena.clear();
    // Slots hold positions in `arena`, so they must be emptied with it. Their number is kept,
    // which spares a refilled table the growing.
    std::fill(slots.begin(), slots.end(), 0);
    tokens = 0;
}

void kxa_counts::Batch::clear() {
    pending.clear();
    keysUsed = 0;
    shownWords.clear();
}

void kxa_counts::Batch::growKeys(std::size_t n) {
    // Doubling alone may be too little: with no keys yet and n = 3 the second size, 259, is taken.
    // Resizing can move the keys, so pointers into them must be fetched again.
    keys.resize(std::max<std::size_t>(2 * keys.size(), keysUsed + n + 256));
}

// A word that is not ASCII: keyed as a Latin-1 word, or folded by ICU.
bool kxa_counts::addOther(const char* word, std::size_t n, std::uint64_t* key, Pending& p) {
    if (kxa::latinKey(word, n, (options & KXA_CASE) != 0, (options & KXA_FULL_FOLD) != 0, key)) {
        p.hash = kxa::hashWords(key, n);  // shown as its key, as an ASCII word is
        return true;
    }
    Batch& batch = waiting;
    scratch.clear();
    const bool ok = kxa::appendFolded({word, n}, options, scratch);
    const std::size_t length = scratch.size();
    // Folding can lengthen a word, so room is asked for by the folded length, and the pointer
    // passed in is given up.
    key = batch.keyRoom(kxa::wordsOf(length));
    if (length > 0) {
        // Clears the bytes the copy will not reach: a key of 10 bytes fills two words and leaves
        // six zeros, as hashing by words needs.
        key[kxa::wordsOf(length) - 1] = 0;
        std::memcpy(key, scratch.data(), length);
    }
    p.hash = kxa::hashWords(key, length);
    p.keyLength = static_cast<std::uint32_t>(length);
    if (std::string_view(word, n) != scratch) {
        p.word = static_cast<std::uint32_t>(batch.shownWords.size());
        p.wordLength = static_cast<std::uint32_t>(n);
        batch.shownWords.append(word, n);
    }
    return ok;
}

const char* kxa_counts::padded(kxa_segmenter& segmenter, const char* piece, std::size_t length) {
    // A new table, or one emptied by merge, has no slots, and a lookup masks with their number
    // less one.
    if (slots.empty()) grow();
    return segmenter.padded(piece, length);
}

bool kxa_counts::add(kxa_segmenter& segmenter, const char* piece, std::size_t length, std::uint32_t text,
                     std::uint64_t line) {
    const bool numbers = (options & KXA_NUMBERS) != 0;
    const char* s = padded(segmenter, piece, length);
    bool ok = true;
    const bool segmented = segmenter.allWords(s, length, [&](std::size_t start, std::size_t n, int kind) {
        if (kind == KXA_NUMBER && !numbers) return;
        if (!addWord(s, start, n, text, line)) ok = false;
        // A batch that is not full stays waiting after the call and is filled up by the next
        // piece.
        if (waiting.pending.size() == BATCH) lookUpPending();
    });
    if (!segmented || !ok) failure.mark(KXA_ICU_FAILED);
    return !firstFailure().failed();
}

void kxa_counts::merge(kxa_counts& from) {
    flush();
    from.flush();
    std::vector<std::uint32_t> mapped(from.types.size());
    // In batches, as words are counted: hashes first, then slots and
    // records fetched ahead of the lookups.
    std::uint64_t hashes[BATCH];
    for (std::uint32_t first = 0; first < from.types.size(); first += BATCH) {
        const std::uint32_t n = std::min<std::uint32_t>(BATCH, static_cast<std::uint32_t>(from.types.size() - first));
        // Reckons with all n types being new and grows beforehand, so slots and mask hold for the
        // whole batch. With 4096 slots it grows once types.size() + n + 1 reaches 3072, three
        // quarters.
        if ((types.size() + n + 1) * 4 >= slots.size() * 3) grow();
        const std::size_t mask = slots.size() - 1;
        for (std::uint32_t j = 0; j < n; ++j) {
            const std::uint64_t r = from.types[first + j].record;
            hashes[j] = kxa::hashWords(&from.arena[r + 2], from.keyLengthOf(r));
            __builtin_prefetch(&slots[static_cast<std::size_t>(hashes[j]) & mask]);
        }
        for (std::uint32_t j = 0; j < n; ++j) {
            const std::uint64_t slot = slots[static_cast<std::size_t>(hashes[j]) & mask];
            // Only a hint: after a collision this record may belong to another key, and findWords
            // decides.
            if (slot != 0) __builtin_prefetch(&arena[recordOfSlot(slot)]);
        }
        for (std::uint32_t j = 0; j < n; ++j) {
            const std::uint32_t i = first + j;
            const std::uint64_t fromRecord = from.types[i].record;
            const std::size_t length = from.keyLengthOf(fromRecord);
            const std::uint64_t r = findWords(&from.arena[fromRecord + 2], length, hashes[j], [&] { return from.shownOf(i); });
            arena[r] += from.arena[fromRecord];
            // `from`'s texts all come after ours: no text is counted twice.
            const std::uint64_t fromTexts = from.textsWord(fromRecord);
            // The low half counts texts and is added, 3 and 2 giving 5, with the mask keeping a
            // carry out of the high half. The high half comes from `from`, whose texts are the
            // later ones.
            textsWord(r) = (fromTexts & ~0xffffffffULL) | ((textsWord(r) + fromTexts) & 0xffffffffULL);
            mapped[i] = typeOfRecord(r);
        }
    }
    tokens += from.tokens;
    // The references still carry `from`'s type numbers, which `mapped` turns into ours.
    if (keepReferences) references.addAll(from.references, mapped);
    failure.keep(from.failure);
    from.types.clear();
    from.arena.clear();
    from.shownArena.clear();
    from.slots.clear();
    from.tokens = 0;
}
