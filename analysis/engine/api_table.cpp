// The engine's function table: the C face of the pieces in this folder. No
// exception leaves it; failures are NULL or -1.
#include <memory>
#include <new>
#include <string>

#include "analysis/engine/counts.h"
#include "analysis/engine/kxanalysis.h"
#include "analysis/engine/segmenter.h"
#include "analysis/engine/shared_counts.h"
#include "analysis/engine/unicode_text.h"

// Turns the engine's C++ pieces into plain C functions and gathers them in one constant table,
// which kxa_api_table hands out. Work that may throw runs inside guarded or guardedCounts, and the
// second also marks the failure on the counts table. A counts table is either plain, with words
// added straight to it, or shared, with words added through feeds, so many functions test
// c->shared first. Words may still be waiting after an add, so reads flush the table first, mostly
// by way of settled.
struct kxa_collator;

namespace kxa {
// The collator functions are defined in collation.cpp and declared here by hand: a parameter list
// changed there must be changed here too, or the link fails.
kxa_collator* collatorOf(const char* locale);
kxa_collator* collatorOfEnvironment();
void freeCollator(kxa_collator* c);
std::size_t icuSortKey(const kxa_collator* c, const char* text, std::size_t length, unsigned char* out,
                       std::size_t capacity);
std::size_t sortKey(const kxa_collator* c, const char* text, std::size_t length, unsigned char* out,
                    std::size_t capacity);
const char* collatorLocale(const kxa_collator* c);
kxa_pattern* newPattern(const char* const* terms, const std::size_t* lengths, std::size_t count, int options);
void freePattern(kxa_pattern* p);
std::size_t patternCandidate(const kxa_pattern* p, const char* text, std::size_t length, std::size_t from);
int patternMatch(const kxa_pattern* p, const char* word, std::size_t length);
std::size_t patternError(const char* term, std::size_t length, int options, char* out, std::size_t capacity);
}  // namespace kxa

namespace {

// Runs `body`, turning an exception (out of memory) into `failed`.
template <typename Body, typename Result>
Result guarded(Body&& body, Result failed) noexcept {
    // Result is deduced from `failed` alone, so callers pass a value of the exact return type: a
    // bare nullptr or 0 would make the result a nullptr_t or an int.
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

// The text goes through padded first because the fast tier may read up to eight bytes beyond its
// end. A -1 can come after fn has already been called for some words.
int segmentBoth(kxa_segmenter* s, const char* text, size_t length, kxa_word_fn fn, void* context) {
    return guarded(
        [&] {
            const char* padded = s->padded(text, length);
            return s->allWords(padded, length, [&](size_t a, size_t n, int k) { fn(context, a, n, k); }) ? 0 : -1;
        },
        -1);
}

int segmentIcu(kxa_segmenter* s, const char* text, size_t length, kxa_word_fn fn, void* context) {
    return guarded([&] { return s->icuWords(text, length, 0, [&](size_t a, size_t n, int k) { fn(context, a, n, k); }) ? 0 : -1; }, -1);
}

// The result is built whole in a string before copyOut sees the caller's buffer. A failed append
// and an exception both give 0, so the caller cannot tell them apart.
template <typename Append>
size_t transformed(Append&& append, char* out, size_t capacity) {
    return guarded(
        [&] {
            std::string result;
            return append(result) ? kxa::copyOut(result, out, capacity) : size_t{0};
        },
        size_t{0});
}

size_t foldWord(const char* word, size_t length, int options, char* out, size_t capacity) {
    return transformed([&](std::string& r) { return kxa::appendFolded({word, length}, options, r); }, out, capacity);
}

// The `false` stands where counts.cpp passes whether KXA_CASE is set, so the word comes out as a
// table without that option shows it.
size_t lowerWord(const char* word, size_t length, char* out, size_t capacity) {
    return transformed([&](std::string& r) { return kxa::appendShown({word, length}, false, r); }, out, capacity);
}

size_t nfcText(const char* text, size_t length, char* out, size_t capacity) {
    return transformed([&](std::string& r) { return kxa::appendNfc({text, length}, r); }, out, capacity);
}


kxa_counts* newCounts(int options, int references) {
    return guarded(
        [&] {
            // `shared` stays null, which is what marks the table as one that words are added to
            // directly.
            auto* c = new kxa_counts;
            c->options = options;
            c->keepReferences = references != 0;
            return c;
        },
        static_cast<kxa_counts*>(nullptr));
}

// As guarded, marking the table out of memory when an exception ended `body`.
template <typename Body, typename Result>
Result guardedCounts(kxa_counts* c, Body&& body, Result failed) noexcept {
    // The mark outlives the call, so countsFailed can later say what a bare -1 or 0 does not. `c`
    // must not be null, since the handler writes to it.
    try {
        return body();
    } catch (...) {
        c->failure.mark(KXA_OUT_OF_MEMORY);
        return failed;
    }
}

// A table as it is read: its last words counted, a shared one's parts in
// order. The table is not counted into by threads while it is read, so this
// is safe before it is read.
kxa_counts* settled(const kxa_counts* c) {
    // Readers hold a const pointer, yet waiting words must be counted first or the sizes and
    // counts would miss them. The cast is allowed because the tables are created as non-const
    // objects.
    auto* counts = const_cast<kxa_counts*>(c);
    counts->flush();
    if (counts->shared) {
        const auto settle = [counts] {
            counts->shared->settleAll();
            return 0;
        };
        // The result is dropped because a failure stays marked on the table. flush above needs no
        // guard: it catches its own exceptions.
        guardedCounts(counts, settle, -1);
    }
    return counts;
}

// One of a shared table's steps that threads take side by side, on part or feed `k`.
void sharedStep(kxa_counts* c, unsigned k, void (kxa::SharedCounts::*step)(unsigned)) {
    const auto run = [c, k, step] {
        (c->shared.get()->*step)(k);
        return 0;
    };
    // A plain table or a number out of range is passed over silently. With no return value, an
    // exception shows only as the mark on the table.
    if (c->shared && k < c->shared->parts()) guardedCounts(c, run, -1);
}

// The result tells the state of the table, not of this piece alone: once a failure is marked,
// later adds return -1 too, although their words are still taken in.
int addToCounts(kxa_counts* c, kxa_segmenter* s, const char* piece, size_t length, uint32_t text, uint64_t line) {
    if (c->shared) return -1;  // added to through its feeds
    return guardedCounts(c, [&] { return c->add(*s, piece, length, text, line) ? 0 : -1; }, -1);
}

kxa_counts* newShared(int options, unsigned feeds) {
    return guarded(
        [&] {
            // The unique_ptr owns the table until release, so it is freed if building SharedCounts
            // throws. The options are kept on the table as well, because newFeed copies them from
            // there.
            auto c = std::make_unique<kxa_counts>();
            c->options = options;
            c->shared = std::make_unique<kxa::SharedCounts>(options, feeds);
            return c.release();
        },
        static_cast<kxa_counts*>(nullptr));
}

// Feeds are numbered from 0, so a table with four parts takes 0 to 3. The feed keeps a bare
// pointer to the table's SharedCounts, and freeFeed still uses it, so free the feeds before the
// table.
kxa_feed* newFeed(kxa_counts* c, unsigned number) {
    if (!c->shared || number >= c->shared->parts()) return nullptr;
    return guarded(
        [&] {
            auto feed = std::make_unique<kxa_feed>();
            feed->words.options = c->options;
            feed->into = c->shared.get();
            feed->number = number;
            feed->parts.resize(c->shared->parts());
            return feed.release();
        },
        static_cast<kxa_feed*>(nullptr));
}

// An exception is marked on the feed's own table of words, not on the shared table that other
// threads' feeds also point to.
int addToFeed(kxa_feed* f, kxa_segmenter* s, const char* piece, size_t length, uint32_t text, uint64_t line) {
    return guardedCounts(&f->words, [&] { return f->add(*s, piece, length, text, line) ? 0 : -1; }, -1);
}

void freeFeed(kxa_feed* f) {
    // finish must run before the delete. If it throws, the failure is handed to the shared table,
    // since a mark left on the feed would vanish with it.
    try {
        f->finish();
    } catch (...) {
        kxa::Failure failure;
        failure.mark(KXA_OUT_OF_MEMORY);
        f->into->keep(failure);
    }
    delete f;
}

// `from` is left empty but still belongs to the caller, who must free it. A failure it already
// carried moves to `into` while the call still returns 0, so ask countsFailed afterwards.
int mergeCounts(kxa_counts* into, kxa_counts* from) {
    if (into->shared || from->shared) return -1;
    return guardedCounts(
        into,
        [&] {
            into->merge(*from);
            return 0;
        },
        -1);
}

// Settling comes first because counting the last waiting words can itself fail. A shared table's
// failure is then copied to the table, so both sorts report from one place. errorNumber may be
// null.
int countsFailed(const kxa_counts* c, int* errorNumber) {
    kxa_counts* counts = settled(c);
    if (counts->shared) counts->failure.keep(counts->shared->firstFailure());
    const kxa::Failure& failure = counts->firstFailure();
    if (errorNumber != nullptr) *errorNumber = failure.error;
    return failure.kind;
}

// The key and shown form are handed out as pointers, not copies, into storage that may move as
// words are added: use them before the next add or merge. `index` must be below the table's number
// of types.
void typeOf(const kxa_counts* table, size_t index, kxa_type* out) {
    const kxa_counts* c = settled(table);
    auto i = static_cast<uint32_t>(index);
    // In a shared table `index` runs over all the parts together; typeAt finds the part, and `i`
    // is then the type's number within it.
    if (c->shared) c = &c->shared->typeAt(index, i);
    const std::string_view key = c->keyOf(i), shown = c->shownOf(i);
    *out = {key.data(), key.size(), shown.data(), shown.size(), c->countOf(i), c->referencesOf(i), c->textsOf(i)};
}

int orderCounts(kxa_counts* c, const uint32_t* order, size_t count) {
    if (c->shared) return 0;  // no references
    return guardedCounts(
        c,
        [&] {
            // Waiting words may still bring new types, and `references` needs an entry for each,
            // so the flush comes before the sizes are read.
            c->flush();
            std::vector<uint64_t> references(c->types.size());
            for (size_t i = 0; i < c->types.size(); ++i) references[i] = c->referencesOf(static_cast<uint32_t>(i));
            std::vector<uint32_t> o(order, order + count);
            c->references.setOrder(o, references);
            c->ordered = true;
            return 0;
        },
        -1);
}

size_t referencesOf(kxa_counts* c, size_t index, uint64_t first, kxa_reference* out, size_t capacity) {
    if (c->shared) return 0;
    return guardedCounts(
        c,
        [&] {
            c->flush();
            if (!c->ordered) {
                std::vector<uint32_t> identity(c->types.size());
                for (uint32_t i = 0; i < identity.size(); ++i) identity[i] = i;
                // Without an order set by the caller, types keep their own numbering. orderCounts
                // guards itself, so its failure arrives here as a result, already marked, and not
                // as an exception.
                if (orderCounts(c, identity.data(), identity.size()) != 0) return size_t{0};
            }
            return c->references.read(static_cast<uint32_t>(index), first, out, capacity);
        },
        size_t{0});
}

// The outputs are cleared first, so a shared table or an exception leaves them null and 0.
// Otherwise they point into the table's own vector, which the next call reuses, and are set even
// when the result is -1. An exception here is not marked on the table.
int positionsOf(kxa_counts* c, kxa_segmenter* s, const char* piece, size_t length, uint32_t text, uint64_t line,
                const uint32_t** positions, size_t* count) {
    *positions = nullptr;
    *count = 0;
    if (c->shared) return -1;
    return guarded(
        [&] {
            const bool ok = c->addPositions(*s, piece, length, text, line, c->positions);
            *positions = c->positions.data();
            *count = c->positions.size();
            return ok ? 0 : -1;
        },
        -1);
}

// Entries are matched to the fields of kxa_api by position alone. segmentBoth and segmentIcu have
// the same type, so swapping them would compile and quietly exchange the two.
const kxa_api TABLE = {
    KXA_VERSION,
    newSegmenter,
    [](kxa_segmenter* s) { delete s; },
    segmentBoth,
    segmentIcu,
    foldWord,
    lowerWord,
    nfcText,
    [] { return guarded([] { return kxa::collatorOfEnvironment(); }, static_cast<kxa_collator*>(nullptr)); },
    [](const char* locale) { return guarded([&] { return kxa::collatorOf(locale); }, static_cast<kxa_collator*>(nullptr)); },
    kxa::freeCollator,
    [](const kxa_collator* c, const char* text, size_t length, unsigned char* out, size_t capacity) {
        // The result is the size the key needs, even above `capacity`: a key of 20 bytes with room
        // for 16 gives 20, and the caller must ask again with a larger buffer.
        return guarded([&] { return kxa::sortKey(c, text, length, out, capacity); }, size_t{0});
    },
    [](const kxa_collator* c, const char* text, size_t length, unsigned char* out, size_t capacity) {
        // Passes by the tables that sortKey uses for short plain words, so the key comes from ICU
        // itself.
        return guarded([&] { return kxa::icuSortKey(c, text, length, out, capacity); }, size_t{0});
    },
    kxa::collatorLocale,
    newCounts,
    [](kxa_counts* c) { delete c; },
    addToCounts,
    mergeCounts,
    [](const kxa_counts* c) { return settled(c)->shared ? c->shared->size() : c->types.size(); },
    [](const kxa_counts* c) { return settled(c)->shared ? c->shared->tokens() : c->tokens; },
    typeOf,
    referencesOf,
    countsFailed,
    [](const char* const* terms, const size_t* lengths, size_t count, int options) {
        return guarded([&] { return kxa::newPattern(terms, lengths, count, options); }, static_cast<kxa_pattern*>(nullptr));
    },
    kxa::freePattern,
    kxa::patternCandidate,
    [](const kxa_pattern* p, const char* word, size_t length) {
        return guarded([&] { return kxa::patternMatch(p, word, length); }, 0);
    },
    orderCounts,
    kxa::temporaryFolder,
    positionsOf,
    [](const char* term, size_t length, int options, char* out, size_t capacity) {
        return guarded([&] { return kxa::patternError(term, length, options, out, capacity); }, size_t{0});
    },
    newShared,
    newFeed,
    addToFeed,
    freeFeed,
    [](kxa_counts* c, unsigned part) { sharedStep(c, part, &kxa::SharedCounts::settle); },
    [](kxa_counts* c, unsigned feed) { sharedStep(c, feed, &kxa::SharedCounts::place); },
};

}  // namespace

// C linkage keeps the name unmangled and the attribute exports it even from a library built with
// hidden symbols. The table is static: callers must not free it.
extern "C" __attribute__((visibility("default"))) const kxa_api* kxa_api_table(void) { return &TABLE; }
