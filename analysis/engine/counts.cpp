#include "analysis/engine/counts.h"

#include <algorithm>

#include "analysis/engine/segmenter.h"
#include "analysis/engine/unicode_text.h"

namespace {

// A (text, line) as one word for the comparison on every count.
constexpr std::uint64_t NOWHERE = UINT64_MAX;
std::uint64_t placeOf(std::uint32_t text, std::uint64_t line) {
    return (static_cast<std::uint64_t>(text) << 40) | std::min<std::uint64_t>(line, (1ULL << 40) - 1);
}

}  // namespace

std::uint64_t kxa_counts::insert(std::string_view key, std::uint64_t hash, std::string_view shown, std::size_t slot) {
    const auto index = static_cast<std::uint32_t>(types.size());
    const std::uint64_t record = arena.size();
    const std::size_t keyWords = (key.size() + 7) / 8;
    arena.resize(record + 2 + keyWords + (keepReferences ? 2 : 0), 0);
    arena[record + 1] = (static_cast<std::uint64_t>(index) << 32) | key.size();
    std::memcpy(&arena[record + 2], key.data(), key.size());
    if (keepReferences) arena[record + 2 + keyWords] = NOWHERE;
    Cold cold{record, 0, 0};
    if (!shown.empty() && shown != key) {
        cold.shown = static_cast<std::uint32_t>(shownArena.size());
        cold.shownLength = static_cast<std::uint32_t>(shown.size());
        shownArena.insert(shownArena.end(), shown.begin(), shown.end());
    }
    types.push_back(cold);
    slots[slot] = ((hash >> 40) << 40) | (record + 1);
    return record;
}

void kxa_counts::grow() {
    std::vector<std::uint64_t> larger(slots.empty() ? 4096 : slots.size() * 2, 0);
    const std::size_t mask = larger.size() - 1;
    for (std::uint32_t type = 0; type < types.size(); ++type) {
        const std::uint64_t hash = kxa::hashBytes(keyOf(type));
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (larger[i] != 0) i = (i + 1) & mask;
        larger[i] = ((hash >> 40) << 40) | (types[type].record + 1);
    }
    slots.swap(larger);
}

void kxa_counts::count(std::uint64_t record, std::uint32_t text, std::uint64_t line) {
    ++arena[record];
    ++tokens;
    if (!keepReferences) return;
    std::uint64_t* last = referenceWords(record);
    const std::uint64_t where = placeOf(text, line);
    if (last[0] == where) return;
    last[0] = where;
    ++last[1];
    references.add(typeOfRecord(record), text, line);
}

namespace {

constexpr std::size_t BATCH = 32;

}  // namespace

bool kxa_counts::lookUpPending(const char* piece, std::uint32_t text, std::uint64_t line) {
    if ((types.size() + pending.size() + 1) * 4 >= slots.size() * 3) grow();
    const std::size_t mask = slots.size() - 1;
    for (const Pending& p : pending) __builtin_prefetch(&slots[static_cast<std::size_t>(p.hash) & mask]);
    for (const Pending& p : pending) {
        const std::uint64_t slot = slots[static_cast<std::size_t>(p.hash) & mask];
        if (slot != 0) __builtin_prefetch(&arena[(slot & ((1ULL << 40) - 1)) - 1]);
    }
    bool ok = true;
    const bool caseCounts = (options & KXA_CASE) != 0;
    for (const Pending& p : pending) {
        const std::string_view key(keys.data() + p.key, p.keyLength);
        const std::string_view word(piece + p.word, p.wordLength);
        const std::uint64_t record = find(key, p.hash, [&] {
            if (word == key) return std::string_view();
            shownScratch.clear();
            if (!kxa::appendShown(word, caseCounts, shownScratch)) ok = false;
            return std::string_view(shownScratch);
        });
        count(record, text, line);
    }
    pending.clear();
    keys.clear();
    return ok;
}

bool kxa_counts::add(kxa_segmenter& words, const char* piece, std::size_t length, std::uint32_t text,
                     std::uint64_t line) {
    const bool caseCounts = (options & KXA_CASE) != 0;
    const bool numbers = (options & KXA_NUMBERS) != 0;
    bool ok = true;
    pending.clear();
    keys.clear();
    const bool segmented = words.allWords(piece, length, [&](std::size_t start, std::size_t n, int kind) {
        if (kind == KXA_NUMBER && !numbers) return;
        const std::string_view word(piece + start, n);
        const std::size_t at = keys.size();
        keys.resize(at + n);
        // ASCII: folding is lower-casing, and the shown form is the key.
        unsigned char high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            auto c = static_cast<unsigned char>(word[i]);
            high |= c;
            if (!caseCounts && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
            keys[at + i] = static_cast<char>(c);
        }
        if (high >= 0x80) {
            keys.resize(at);
            if (!kxa::appendFolded(word, caseCounts, keys)) {
                ok = false;
                return;
            }
        }
        const std::string_view key(keys.data() + at, keys.size() - at);
        pending.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(key.size()),
                           static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(n), kxa::hashBytes(key)});
        if (pending.size() == BATCH && !lookUpPending(piece, text, line)) ok = false;
    });
    if (!pending.empty() && !lookUpPending(piece, text, line)) ok = false;
    return segmented && ok;
}

void kxa_counts::merge(kxa_counts& from) {
    std::vector<std::uint32_t> mapped(from.types.size());
    for (std::uint32_t i = 0; i < from.types.size(); ++i) {
        const std::string_view key = from.keyOf(i), shown = from.shownOf(i);
        const std::uint32_t index = typeOfRecord(find(key, kxa::hashBytes(key), [&] { return shown; }));
        countOf(index) += from.countOf(i);
        if (keepReferences && from.referencesOf(i) > 0) {
            const std::uint64_t* f = from.referenceWords(from.types[i].record);
            std::uint64_t* t = referenceWords(types[index].record);
            t[0] = f[0];
            t[1] += f[1];
        }
        mapped[i] = index;
    }
    tokens += from.tokens;
    if (keepReferences) references.addAll(from.references, mapped);
    failed = failed || from.failed;
    from.types.clear();
    from.arena.clear();
    from.shownArena.clear();
    from.slots.clear();
    from.tokens = 0;
}
