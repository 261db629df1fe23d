#pragma once
// What a fuzz check throws when an invariant fails: libFuzzer reports it as a
// crash (an uncaught exception aborts), the regression replay as a failed test.
#include <stdexcept>

namespace kx::fuzz {

struct CheckFailure : std::logic_error {
    using std::logic_error::logic_error;
};

inline void require(bool holds, const char* what) {
    if (!holds) throw CheckFailure(what);
}

}  // namespace kx::fuzz
