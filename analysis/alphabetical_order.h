#pragma once
// The alphabetical order of a word list: collation keys of the user's
// locale, computed on several threads, then code points, so the order is
// total and does not depend on the threads.
#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/engine_loader.h"

namespace kx {

// A type that counts, as the lists read it: taken from the table once, so
// that the passes over the sorted list do not go back to the table.
struct KeptType {
    std::uint32_t index;  // in the table
    std::uint32_t shownLength;
    const char* shown;
    std::uint64_t count;
    std::uint64_t texts = 0;  // that hold it

    std::string_view shownForm() const { return {shown, shownLength}; }
};

// `types` in alphabetical order of their shown forms, on up to `threads` threads.
void sortAlphabetically(const kxa_api& api, std::vector<KeptType>& types, unsigned threads);

}  // namespace kx
