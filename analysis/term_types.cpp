#include "analysis/term_types.h"

namespace kx {

TermTypes::TermTypes(const kxa_api& api, const std::vector<std::string>& terms, int options)
    : api_(api), pattern_(newPattern(api, terms, options)) {}

bool TermTypes::hit(const kxa_counts& counts, std::uint32_t type) {
    if (type >= known_.size()) known_.resize(type + 1024, -1);
    if (known_[type] < 0) {
        kxa_type t;
        api_.counts_type(&counts, type, &t);
        known_[type] = pattern_ && api_.pattern_match(pattern_.get(), t.key, t.key_length) != 0 ? 1 : 0;
    }
    return known_[type] == 1;
}

}  // namespace kx
