#include "analysis/engine/counts.h"

#include "analysis/engine/segmenter.h"
#include "analysis/engine/unicode_text.h"

std::uint32_t kxa_counts::store(std::string_view bytes) {
    const auto at = static_cast<std::uint32_t>(arena.size());
    arena.insert(arena.end(), bytes.begin(), bytes.end());
    return at;
}

void kxa_counts::grow() {
    std::vector<std::uint64_t> larger(slots.empty() ? 1024 : slots.size() * 2, 0);
    const std::size_t mask = larger.size() - 1;
    for (std::uint32_t index = 0; index < types.size(); ++index) {
        const std::uint64_t hash = types[index].hash;
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (larger[i] != 0) i = (i + 1) & mask;
        larger[i] = ((hash >> 32) << 32) | (index + 1ULL);
    }
    slots.swap(larger);
}

void kxa_counts::count(std::uint32_t type, std::uint32_t text, std::uint64_t line) {
    Type& t = types[type];
    ++t.count;
    ++tokens;
    if (!keepReferences || (t.lastText == text && t.lastLine == line)) return;
    t.lastText = text;
    t.lastLine = line;
    ++t.references;
    references.add({type, text, line});
}

bool kxa_counts::add(kxa_segmenter& words, const char* piece, std::size_t length, std::uint32_t text,
                     std::uint64_t line) {
    const bool caseCounts = (options & KXA_CASE) != 0;
    const bool numbers = (options & KXA_NUMBERS) != 0;
    bool ok = true;
    const bool segmented = words.allWords(piece, length, [&](std::size_t start, std::size_t n, int kind) {
        if (kind == KXA_NUMBER && !numbers) return;
        const std::string_view word(piece + start, n);
        scratch.clear();
        if (kxa::firstNonAscii(word.data(), 0, n) == n) {
            // ASCII: folding is lower-casing, and the shown form is the key.
            scratch.resize(n);
            std::uint64_t h = 0xcbf29ce484222325ULL;
            for (std::size_t i = 0; i < n; ++i) {
                char c = word[i];
                if (!caseCounts && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
                scratch[i] = c;
                h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
            }
            count(find(scratch, kxa::mixHash(h), [&] { return std::string_view(scratch); }), text, line);
            return;
        }
        if (!kxa::appendFolded(word, caseCounts, scratch)) {
            ok = false;
            return;
        }
        count(find(scratch, kxa::hashBytes(scratch),
                   [&] {
                       shownScratch.clear();
                       if (!kxa::appendShown(word, caseCounts, shownScratch)) ok = false;
                       return std::string_view(shownScratch);
                   }),
              text, line);
    });
    return segmented && ok;
}

void kxa_counts::merge(kxa_counts& from) {
    std::vector<std::uint32_t> mapped(from.types.size());
    for (std::uint32_t i = 0; i < from.types.size(); ++i) {
        const Type& f = from.types[i];
        const std::string_view key(from.arena.data() + f.key, f.keyLength);
        const std::string_view shown(from.arena.data() + f.shown, f.shownLength);
        const std::uint32_t index = find(key, f.hash, [&] { return shown; });
        Type& t = types[index];
        t.count += f.count;
        t.references += f.references;
        if (f.references > 0) {
            t.lastText = f.lastText;
            t.lastLine = f.lastLine;
        }
        mapped[i] = index;
    }
    tokens += from.tokens;
    if (keepReferences) references.addAll(from.references, mapped);
    failed = failed || from.failed;
    from.types.clear();
    from.arena.clear();
    from.slots.clear();
    from.tokens = 0;
}
