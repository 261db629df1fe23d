/*
 * Wraps the engine's function table for C++ callers: created objects become owning handles, and
 * text results become strings. Each handle's deleter keeps the address of the table, so the table
 * must outlive the handles.
 */
#include "analysis/engine_handles.h"

#include "console/run_error.h"

namespace kx {

namespace {

template <typename T>
EngineHandle<T> owned(const kxa_api& api, T* made) {
    // A null from the engine is raised as OUT_OF_MEMORY, whatever caused it.
    if (made == nullptr) raiseError(OUT_OF_MEMORY);
    return EngineHandle<T>(made, EngineFree{&api});
}

// Asks `fill(out, capacity)` twice when the first buffer was too short.
template <typename Fill>
std::string filled(Fill&& fill, std::size_t guess) {
    std::string out(guess, '\0');
    std::size_t n = fill(out.data(), out.size());
    // `fill` returns the whole length even when it did not fit: a guess of 20 and a result of 25
    // lead to a second call with 25 bytes.
    if (n > out.size()) {
        out.assign(n, '\0');
        n = fill(out.data(), out.size());
    }
    // Cuts the unused tail; the minimum keeps a longer second answer from growing the string with
    // zero bytes.
    out.resize(std::min(n, out.size()));
    return out;
}

}  // namespace

EngineHandle<kxa_segmenter> newSegmenter(const kxa_api& api) { return owned(api, api.segmenter_new()); }

EngineHandle<kxa_counts> newCounts(const kxa_api& api, int options, bool references) {
    return owned(api, api.counts_new(options, references ? 1 : 0));
}

EngineHandle<kxa_collator> userCollator(const kxa_api& api) { return owned(api, api.collator_new()); }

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
    // Sort keys can be longer than their text, so the guess is wider: 10 bytes of text get a
    // buffer of 92.
    return filled(
        [&](char* out, std::size_t cap) {
            return api.sort_key(&collator, text.data(), text.size(), reinterpret_cast<unsigned char*>(out), cap);
        },
        text.size() * 6 + 32);
}

}  // namespace kx
