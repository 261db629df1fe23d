/*
 * Turns a result table into bytes, as tab-separated records or as plain text lines. Both writers
 * gather whole lines in a buffer, hand it to the sink once it holds 64 KB, and hand over the rest
 * at the end, so a long result is not doubled in memory. The append functions make single lines
 * and need no table.
 */
#include "analysis/result_table.h"

#include <algorithm>

#include "console/utf8_lines.h"

namespace kx {

namespace {

// A tab, CR or LF inside a field would end it: each becomes a blank.
void appendField(std::string_view field, std::string& out) {
    for (char c : field) out.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
}

bool tableFitsCodePage(const ResultTable& table) {
    return fitsCodePage(table.heading) &&
           std::all_of(table.rows.begin(), table.rows.end(), [](const ResultRow& row) { return fitsCodePage(row.text); });
}

constexpr std::size_t FLUSH_AT = 64 * 1024;

}  // namespace

bool fitsCodePage(std::string_view text) {
    std::string scratch;
    return appendCodePage437(text, scratch);
}

void appendTsvRecord(const std::vector<std::string>& fields, std::string& out) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back('\t');
        appendField(fields[i], out);
    }
    out.push_back('\n');
}

void appendTextLine(std::string_view text, bool codePage, LineEnds ends, std::string& out) {
    // What appendCodePage437 reports is not looked at here: the caller must know that the text
    // fits, as writeTextForm does by testing the table first.
    if (codePage)
        appendCodePage437(text, out);
    else
        out.append(text);
    out.append(ends == LineEnds::CrLf ? "\r\n" : "\n");
}

void writeTsv(const ResultTable& table, const ByteSink& sink) {
    std::string out;
    appendTsvRecord(table.columns, out);
    for (const auto& fields : table.records) {
        appendTsvRecord(fields, out);
        if (out.size() >= FLUSH_AT) {
            sink(out);
            out.clear();
        }
    }
    if (!out.empty()) sink(out);
}

void writeTextForm(const ResultTable& table, TextForm form, const ByteSink& sink) {
    // The whole table is tested before the first byte goes out, since one output has one encoding:
    // a single character without a code in the last row makes every line UTF-8.
    const bool codePage = !form.utf8 && tableFitsCodePage(table);
    std::string out;
    if (!table.heading.empty()) appendTextLine(table.heading, codePage, form.lineEnds, out);
    for (const ResultRow& row : table.rows) {
        appendTextLine(row.text, codePage, form.lineEnds, out);
        if (out.size() >= FLUSH_AT) {
            sink(out);
            out.clear();
        }
    }
    if (!out.empty()) sink(out);
}

bool namesTsv(std::string_view name) {
    // Without this test size() - 4 would wrap round for a shorter name and substr would throw.
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".tsv";
}

}  // namespace kx
