#pragma once
// kxtext codes and cooccur: the segments of the texts' code files whose code
// matches, and the codes that share lines.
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
// The pairs of codes whose codings share lines, one of them matching `pattern`.
CodedSegments codeCooccurrence(const std::string& pattern, const std::vector<std::string>& files);

}  // namespace kx
