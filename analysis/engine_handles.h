#pragma once
// The engine's objects owned by C++ handles, each freed through the table.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engine_loader.h"

namespace kx {

struct EngineFree {
    const kxa_api* api;
    void operator()(kxa_segmenter* p) const { api->segmenter_free(p); }
    void operator()(kxa_counts* p) const { api->counts_free(p); }
    void operator()(kxa_feed* p) const { api->feed_free(p); }
    void operator()(kxa_collator* p) const { api->collator_free(p); }
    void operator()(kxa_pattern* p) const { api->pattern_free(p); }
};

template <typename T>
using EngineHandle = std::unique_ptr<T, EngineFree>;

// Each throws RunError (OUT_OF_MEMORY) when the engine cannot make it; the
// collator says in words that the locale has none.
EngineHandle<kxa_segmenter> newSegmenter(const kxa_api& api);
EngineHandle<kxa_counts> newCounts(const kxa_api& api, int options, bool references);
EngineHandle<kxa_counts> newSharedCounts(const kxa_api& api, int options, unsigned feeds);
EngineHandle<kxa_feed> newFeed(const kxa_api& api, kxa_counts& counts, unsigned number);
EngineHandle<kxa_collator> userCollator(const kxa_api& api);
// What is wrong with a search term ("/(/: not a regular expression (...)"); empty when nothing is.
std::string termError(const kxa_api& api, std::string_view term, int options);
// The search terms' pattern; empty where no term can find anything.
EngineHandle<kxa_pattern> newPattern(const kxa_api& api, const std::vector<std::string>& terms, int options);

// Throws the RunError, with its cause in words, of a count table that failed:
// "cannot make a temporary file in /nonexistent: no such folder".
void checkCounts(const kxa_api& api, const kxa_counts& counts);

// A text transformed by one of the engine's filling functions (fold, lower, nfc).
std::string foldedWord(const kxa_api& api, std::string_view word, int options);
std::string nfcText(const kxa_api& api, std::string_view text);
std::string lowerText(const kxa_api& api, std::string_view text);
// A collation sort key, as bytes that compare with <.
std::string sortKeyOf(const kxa_api& api, const kxa_collator& collator, std::string_view text);

}  // namespace kx
