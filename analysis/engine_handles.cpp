/*
 * Wraps what the engine's function table makes in handles that free it through the same table, and
 * turns null results and failure kinds into errors. The text functions all go through filled,
 * which provides the buffer and repeats the call when it was too small.
 */
#include "analysis/engine_handles.h"

#include "console/error_words.h"

namespace kx {

namespace {

template <typename T>
EngineHandle<T> owned(const kxa_api& api, T* made) {
    // Raised before a handle exists, so there is nothing to free. The handle keeps the address of
    // api, which must therefore outlive it.
    if (made == nullptr) raiseError(OUT_OF_MEMORY);
    return EngineHandle<T>(made, EngineFree{&api});
}

// Asks `fill(out, capacity)` twice when the first buffer was too short.
template <typename Fill>
std::string filled(Fill&& fill, std::size_t guess) {
    std::string out(guess, '\0');
    std::size_t n = fill(out.data(), out.size());
    // With a guess of 64 and a result of 100 bytes, the first call returns 100 and the second gets
    // a buffer of just that size. A shorter result is cut to its length below.
    if (n > out.size()) {
        out.assign(n, '\0');
        n = fill(out.data(), out.size());
    }
    out.resize(std::min(n, out.size()));
    return out;
}

}  // namespace

EngineHandle<kxa_segmenter> newSegmenter(const kxa_api& api) { return owned(api, api.segmenter_new()); }

EngineHandle<kxa_counts> newCounts(const kxa_api& api, int options, bool references) {
    return owned(api, api.counts_new(options, references ? 1 : 0));
}

EngineHandle<kxa_counts> newSharedCounts(const kxa_api& api, int options, unsigned feeds) {
    return owned(api, api.counts_new_shared(options, feeds));
}

EngineHandle<kxa_feed> newFeed(const kxa_api& api, kxa_counts& counts, unsigned number) {
    return owned(api, api.feed_new(&counts, number));
}

EngineHandle<kxa_collator> userCollator(const kxa_api& api) {
    kxa_collator* made = api.collator_new();
    // Tested here so that the error names the locale; owned would report a lack of memory.
    if (made == nullptr)
        throw RunError{ILLEGAL_FUNCTION_CALL, __LINE__, {}, "no collation for the locale that LC_ALL, LC_COLLATE or LANG names"};
    return owned(api, made);
}

EngineHandle<kxa_pattern> newPattern(const kxa_api& api, const std::vector<std::string>& terms, int options) {
    // The pointers borrow the bytes of terms and serve only for the call below. Lengths go with
    // them, so a term needs no closing zero.
    std::vector<const char*> pointers;
    std::vector<std::size_t> lengths;
    for (const std::string& t : terms) {
        pointers.push_back(t.data());
        lengths.push_back(t.size());
    }
    // Not through owned: null here is an answer, not a failure, and an empty handle frees nothing.
    return EngineHandle<kxa_pattern>(api.pattern_new(pointers.data(), lengths.data(), terms.size(), options), EngineFree{&api});
}

std::string termError(const kxa_api& api, std::string_view term, int options) {
    return filled([&](char* out, std::size_t cap) { return api.pattern_error(term.data(), term.size(), options, out, cap); }, 64);
}

void checkCounts(const kxa_api& api, const kxa_counts& counts) {
    int errorNumber = 0;
    const int kind = api.counts_failed(&counts, &errorNumber);
    // Returns before any message is built, so checking a table that has not failed costs one call.
    if (kind == KXA_FINE) return;
    const std::string temporary = std::string("the temporary file in ") + api.temporary_folder();
    switch (kind) {
        case KXA_NO_TEMPORARY: throw temporaryFileError(api.temporary_folder(), errorNumber, __LINE__);
        case KXA_DISK_FULL: throw RunError{DISK_FULL, __LINE__, {}, temporary + ": " + errorReason(DISK_FULL)};
        case KXA_IO_ERROR: throw RunError{DISK_MEDIA_ERROR, __LINE__, {}, temporary + ": " + errorReason(DISK_MEDIA_ERROR)};
        case KXA_ICU_FAILED: throw RunError{INTERNAL_ERROR, __LINE__, {}, "the Unicode library (ICU) failed"};
        default: throw RunError{OUT_OF_MEMORY, __LINE__, {}, errorReason(OUT_OF_MEMORY)};
    }
}

std::string foldedWord(const kxa_api& api, std::string_view word, int options) {
    return filled([&](char* out, std::size_t cap) { return api.fold(word.data(), word.size(), options, out, cap); },
                  word.size() + 16);
}

std::string nfcText(const kxa_api& api, std::string_view text) {
    return filled([&](char* out, std::size_t cap) { return api.nfc(text.data(), text.size(), out, cap); },
                  text.size() + 16);
}

std::string lowerText(const kxa_api& api, std::string_view text) {
    return filled([&](char* out, std::size_t cap) { return api.lower(text.data(), text.size(), out, cap); },
                  text.size() + 16);
}

std::string sortKeyOf(const kxa_api& api, const kxa_collator& collator, std::string_view text) {
    // The guess is generous, 92 bytes for a text of 10, to make a second run of the collation
    // rare.
    return filled(
        [&](char* out, std::size_t cap) {
            // The cast changes only the pointer's type. std::string compares its chars as unsigned
            // bytes, so the keys keep their order under <.
            return api.sort_key(&collator, text.data(), text.size(), reinterpret_cast<unsigned char*>(out), cap);
        },
        text.size() * 6 + 32);
}

}  // namespace kx
