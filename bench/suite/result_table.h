#pragma once
// The one table of figures the benchmark prints, in Markdown.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kx::bench {

struct ResultRow {
    std::string what;
    std::string figure;
    std::string target;         // empty for a figure without one
    std::optional<bool> met{};  // against the target
};

class ResultTable {
public:
    void add(ResultRow row) { rows_.push_back(std::move(row)); }
    void print(std::FILE* out) const;
    bool allMet() const;

private:
    std::vector<ResultRow> rows_;
};

// printf into a std::string, for the figures.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kx::bench
