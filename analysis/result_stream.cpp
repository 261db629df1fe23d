/*
 * Gathers lines or records in one buffer, passed to the sink when large enough; `finish` must send
 * the rest.
 */
#include "analysis/result_stream.h"

namespace kx {

namespace {

// The least size handed over before `finish`; a block may be longer.
constexpr std::size_t BLOCK = 64 * 1024;

}  // namespace

void ResultStream::start(const std::string& heading, const std::vector<std::string>& columns) {
    if (textForm_)
        appendTextLine(heading, codePage_, ends_, out_);
    else
        appendTsvRecord(columns, out_);
}

// The TSV form drops `text`, so a caller may give both forms.
void ResultStream::row(const std::string& text) {
    if (textForm_) appendTextLine(text, codePage_, ends_, out_);
    flush();
}

void ResultStream::record(const std::vector<std::string>& fields) {
    if (!textForm_) appendTsvRecord(fields, out_);
    flush();
}

void ResultStream::finish() {
    if (!out_.empty()) sink_(out_);
    out_.clear();
}

void ResultStream::flush() {
    if (out_.size() < BLOCK) return;
    sink_(out_);
    out_.clear();
}

}  // namespace kx
