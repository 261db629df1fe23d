#pragma once
// Which word types of a count table are hits of search terms: each type
// matched once, when it is first asked about, by its compared form.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/engine_handles.h"

namespace kx {

class TermTypes {
public:
    TermTypes(const kxa_api& api, const std::vector<std::string>& terms, int options);
    bool hit(const kxa_counts& counts, std::uint32_t type);

private:
    const kxa_api& api_;
    EngineHandle<kxa_pattern> pattern_;
    std::vector<std::int8_t> known_;  // per type: -1 not asked yet, else 0 or 1
};

}  // namespace kx
