#pragma once
// A result written as it is made, without its table: the heading or the
// header row first, then each row of the text form or each record of the
// TSV form, handed to the sink in blocks.
#include <string>
#include <vector>

#include "analysis/result_table.h"

namespace kx {

class ResultStream {
public:
    ResultStream(bool textForm, bool codePage, LineEnds ends, const ByteSink& sink)
        : textForm_(textForm), codePage_(codePage), ends_(ends), sink_(sink) {}
    ResultStream(const ResultStream&) = delete;
    ResultStream& operator=(const ResultStream&) = delete;

    void start(const std::string& heading, const std::vector<std::string>& columns);
    void row(const std::string& text);
    void record(const std::vector<std::string>& fields);
    // Hands over what is left.
    void finish();

private:
    void flush();

    bool textForm_, codePage_;
    LineEnds ends_;
    const ByteSink& sink_;
    std::string out_;
};

}  // namespace kx
