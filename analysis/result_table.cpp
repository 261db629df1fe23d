#include "analysis/result_table.h"

#include <algorithm>

#include "console/code_page.h"
#include "console/utf8.h"

namespace kx {

namespace {

// A tab, CR or LF inside a field would end it: each becomes a blank.
void appendField(std::string_view field, std::string& out) {
    for (char c : field) out.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
}

// Code page 437 for `text`, or nothing when a character has no code.
bool appendCodePage(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const Utf8Step step = decodeUtf8(text.substr(i));
        const std::optional<std::uint8_t> code = step.valid ? codeOfCodePoint(step.codePoint) : std::nullopt;
        if (!code) return false;
        out.push_back(static_cast<char>(*code));
        i += static_cast<std::size_t>(step.length);
    }
    return true;
}

bool tableFitsCodePage(const ResultTable& table) {
    return fitsCodePage(table.heading) &&
           std::all_of(table.rows.begin(), table.rows.end(), [](const ResultRow& row) { return fitsCodePage(row.text); });
}

constexpr std::size_t FLUSH_AT = 64 * 1024;

}  // namespace

bool fitsCodePage(std::string_view text) {
    std::string scratch;
    return appendCodePage(text, scratch);
}

void appendTsvRecord(const std::vector<std::string>& fields, std::string& out) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back('\t');
        appendField(fields[i], out);
    }
    out.push_back('\n');
}

void appendTextLine(std::string_view text, bool codePage, LineEnds ends, std::string& out) {
    if (codePage)
        appendCodePage(text, out);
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
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".tsv";
}

}  // namespace kx
