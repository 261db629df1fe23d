#pragma once
// The hits of search terms among a run's positions: a word or pattern by
// the type of the position, each type matched once when it is first asked
// about; a phrase where its words' types follow one another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/engine_handles.h"
#include "analysis/search_terms.h"

namespace kx {

// Which types of a count table are hits of some terms.
class TermTypes {
public:
    TermTypes(const kxa_api& api, const std::vector<std::string>& terms, int options);
    bool hit(const kxa_counts& counts, std::uint32_t type);

private:
    const kxa_api& api_;
    EngineHandle<kxa_pattern> pattern_;
    std::vector<std::int8_t> known_;  // per type: -1 not asked yet, else 0 or 1
};

class TermHits {
public:
    TermHits(const kxa_api& api, const std::vector<std::string>& terms, int options);

    // The next position: hit(words) for each hit that ends at it, of one
    // word or of a phrase's words, those that began first first.
    template <typename Hit>
    void position(const kxa_counts& counts, std::uint32_t type, Hit&& hit) {
        if (!phrases_.empty())
            matcher_.word([&](std::size_t p, std::size_t k) { return phrases_[p][k]->hit(counts, type); },
                          [] { return Nothing{}; }, [](Nothing&) {},
                          [&](std::size_t p, Nothing&) { hit(phrases_[p].size()); });
        if (words_.hit(counts, type)) hit(std::size_t{1});
    }
    // An empty line or a text's end.
    void breakHere() { matcher_.breakHere(); }
    // The most words a hit spans.
    std::size_t longest() const { return longest_; }

private:
    struct Nothing {};
    TermTypes words_;
    std::vector<std::vector<std::unique_ptr<TermTypes>>> phrases_;
    PhraseMatcher<Nothing> matcher_;
    std::size_t longest_ = 1;
};

}  // namespace kx
