#pragma once
// kxtext codes: the segments of the texts' code files whose code matches.
#include <string>
#include <vector>

#include "analysis/result_table.h"

namespace kx {

struct CodedSegments {
    ResultTable table;
    std::vector<std::string> problems;  // each "<file>: <reason>"
    bool unreadable = false;            // a text or code file could not be read
};

// `pattern` is a code word or a pattern with '*', compared without regard to case.
CodedSegments codedSegments(const std::string& pattern, const std::vector<std::string>& files);

}  // namespace kx
