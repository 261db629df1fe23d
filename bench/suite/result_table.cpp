/*
 * Collects rows whose verdict has three states, passed, missed or no target, and prints them as
 * Markdown.
 */
#include "bench/suite/result_table.h"

#include <cstdarg>

namespace kx::bench {

void ResultTable::print(std::FILE* out) const {
    std::fprintf(out, "| measurement | result | target | |\n|---|---|---|---|\n");
    for (const ResultRow& row : rows_) {
        const char* verdict = !row.met ? "" : *row.met ? "pass" : "FAIL";
        std::fprintf(out, "| %s | %s | %s | %s |\n", row.what.c_str(), row.figure.c_str(),
                     row.target.empty() ? "—" : row.target.c_str(), verdict);
    }
}

bool ResultTable::allMet() const {
    for (const ResultRow& row : rows_)
        if (row.met == false) return false;
    return true;
}

std::string format(const char* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    char buffer[512];
    // Longer text is cut to 511 characters.
    std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    return buffer;
}

}  // namespace kx::bench
