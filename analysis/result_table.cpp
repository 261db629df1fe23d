#include "analysis/result_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "console/byte_blocks.h"
#include "analysis/thread_group.h"
#include "console/utf8.h"
#include "console/utf8_lines.h"
#include "host/locale.h"

namespace kx {

namespace {

bool endsIn(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
}

// A tab, CR or LF ends a field, and R and pandas end one at a NUL (which a
// hand-made memo may hold).
constexpr bool endsField(char c) { return c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

// The bytes of a field of a record to look at: those that end a field, a
// quote, and the first of a character that is not ASCII (kept if UTF-8).
constexpr std::array<bool, 256> LOOKED_AT = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = c >= 0x80 || c == '"' || endsField(static_cast<char>(c));
    return t;
}();

bool keptAsItIs(std::string_view field) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (!LOOKED_AT[c]) continue;
        if (c < 0x80) return false;
        const Utf8Step step = decodeUtf8(field.substr(i));
        if (!step.valid) return false;
        i += static_cast<std::size_t>(step.length) - 1;
    }
    return true;
}

// The field with each character that would end it as a blank, a byte that
// is no UTF-8 (a file's name from a Latin-1 disk, a hand-made memo) as
// U+FFFD, which every reader of UTF-8 takes, and in double quotes with its
// quotes doubled when `quoted`.
void appendCleaned(std::string_view field, bool quoted, std::string& out) {
    if (quoted) out.push_back('"');
    // Runs without a character to change go in whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Printable ASCII without a quote needs no change.
        for (std::uint64_t w; i + 8 <= field.size(); i += 8) {
            w = blocks::load(field.data() + i);
            if (!blocks::printableAscii(w) || blocks::asciiEqual(w, '"') != 0) break;
        }
        if (i == field.size()) break;
        const char c = field[i];
        std::string_view instead;
        if (static_cast<unsigned char>(c) >= 0x80) {
            const Utf8Step step = decodeUtf8(field.substr(i));
            if (step.valid) {
                i += static_cast<std::size_t>(step.length) - 1;
                continue;
            }
            instead = REPLACEMENT;
        } else if (endsField(c)) {
            instead = " ";
        } else if (quoted && c == '"') {
            instead = "\"\"";
        } else {
            continue;
        }
        out.append(field.substr(from, i - from));
        out.append(instead);
        from = i + 1;
    }
    out.append(field.substr(from));
    if (quoted) out.push_back('"');
}

// What a spreadsheet would take for the start of a formula.
bool startsFormula(std::string_view field) {
    return !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
}

void appendCsvField(std::string_view field, CellKind kind, std::string& out) {
    std::string guarded;
    if (kind == CellKind::Text && startsFormula(field)) {
        guarded = "'" + std::string(field);
        field = guarded;
    }
    appendCleaned(field, field.find_first_of(",\"") != std::string_view::npos, out);
}

// A TSV record none of whose fields has a byte to change, made in one piece;
// false for any other.
bool appendPlainTsv(const std::vector<std::string>& fields, std::string& out) {
    std::size_t size = fields.size();
    for (const std::string& f : fields) {
        if (!keptAsItIs(f)) return false;
        size += f.size();
    }
    if (fields.empty()) return false;
    const std::size_t at = out.size();
    out.resize(at + size);
    char* to = out.data() + at;
    for (const std::string& f : fields) {
        std::memcpy(to, f.data(), f.size());
        to += f.size();
        *to++ = '\t';
    }
    to[-1] = '\n';
    return true;
}

// One record; `kindOf(i)` is the kind of field i.
template <typename KindOf>
void appendRecord(TableForm form, const std::vector<std::string>& fields, KindOf&& kindOf, std::string& out) {
    const bool csv = form == TableForm::Csv;
    if (!csv && appendPlainTsv(fields, out)) return;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back(csv ? ',' : '\t');
        if (csv)
            appendCsvField(fields[i], kindOf(i), out);
        else
            appendCleaned(fields[i], fields[i].find('"') != std::string::npos, out);
    }
    out.append(csv ? "\r\n" : "\n");
}

constexpr std::size_t FLUSH_AT = 64 * 1024;

}  // namespace

TableForm tableFormOfName(std::string_view name) {
    if (endsIn(name, ".tsv")) return TableForm::Tsv;
    if (endsIn(name, ".csv")) return TableForm::Csv;
    return TableForm::Text;
}

TextForm standardOutputForm(TextForm first) { return {LineEnds::Lf, first.utf8 || localeIsUtf8()}; }

std::size_t rowCount(const ResultTable& table) { return table.made ? table.made->size() : table.rows.size(); }

ResultRow rowOf(const ResultTable& table, std::size_t i) { return table.made ? table.made->row(i) : table.rows[i]; }

TableWriter::TableWriter(TableForm form, TextForm text, std::vector<Column> columns, ByteSink sink)
    : form_(form), text_(text), columns_(std::move(columns)), sink_(std::move(sink)) {}

void TableWriter::start(std::string_view heading) {
    if (form_ == TableForm::Text) {
        if (!heading.empty()) textLine(heading);
        return;
    }
    std::vector<std::string> names;
    for (const Column& c : columns_) names.push_back(c.name);
    // The names are the suite's own: nothing to guard.
    appendRecord(form_, names, [](std::size_t) { return CellKind::Number; }, out_);
}

void TableWriter::row(std::string_view text) {
    if (form_ != TableForm::Text) return;
    textLine(text);
    flush();
}

void TableWriter::textLine(std::string_view text) {
    if (append({}, text, out_)) return;
    turnUtf8();
    append({}, text, out_);
}

void TableWriter::turnUtf8() {
    sendHeld(true);
    out_ = encodeUtf8Line(out_);
    text_.utf8 = true;
}

void TableWriter::sendHeld(bool asUtf8) {
    std::string part;
    for (std::uint64_t at = 0; at < held_.size(); at += FLUSH_AT) {
        held_.read(at, static_cast<std::size_t>(std::min<std::uint64_t>(FLUSH_AT, held_.size() - at)), part);
        sink_(asUtf8 ? encodeUtf8Line(part) : part);
    }
    held_ = Spill();
}

void TableWriter::record(const std::vector<std::string>& fields) {
    if (form_ == TableForm::Text) return;
    append(fields, {}, out_);
    flush();
}

bool TableWriter::append(const std::vector<std::string>& fields, std::string_view row, std::string& out) const {
    if (form_ != TableForm::Text) {
        appendRecord(
            form_, fields, [this](std::size_t i) { return i < columns_.size() ? columns_[i].kind : CellKind::Text; }, out);
        return true;
    }
    const std::size_t before = out.size();
    if (text_.utf8) {
        out.append(row);
    } else if (!appendCodePage437(row, out)) {
        out.resize(before);
        return false;
    }
    out.append(text_.lineEnds == LineEnds::CrLf ? "\r\n" : "\n");
    return true;
}

void TableWriter::parts(std::size_t count, unsigned threads,
                        const std::function<void(std::size_t, std::size_t, const Add&)>& part) {
    constexpr std::size_t PART_ROWS = 16 * 1024;
    const std::size_t side = std::max(1u, threads);
    std::vector<std::string> made(side);
    std::vector<char> whole(side);  // every row of the part in the encoding it was made in
    const auto make = [&](std::size_t k, std::size_t from) {
        made[k].clear();
        whole[k] = true;
        part(from, std::min(count, from + PART_ROWS), [&](const std::vector<std::string>& fields, std::string_view row) {
            if (!append(fields, row, made[k])) whole[k] = false;
        });
    };
    for (std::size_t first = 0; first < count; first += side * PART_ROWS) {
        const std::size_t n = std::min(side, (count - first + PART_ROWS - 1) / PART_ROWS);
        const bool codePage = !text_.utf8;
        sideBySide(n, [&](std::size_t k) { make(k, first + k * PART_ROWS); });
        for (std::size_t k = 0; k < n; ++k) {
            if (!whole[k]) {
                // A row code page 437 cannot hold: the part again, in UTF-8.
                if (!text_.utf8) turnUtf8();
                make(k, first + k * PART_ROWS);
            } else if (codePage && text_.utf8) {
                made[k] = encodeUtf8Line(made[k]);
            }
            out_ += made[k];
            flush();
        }
    }
}

void TableWriter::flush() {
    if (out_.size() < FLUSH_AT) return;
    if (text_.utf8 || form_ != TableForm::Text)
        sink_(out_);
    else
        held_.append(out_);
    out_.clear();
}

void TableWriter::finish() {
    if (!text_.utf8 && form_ == TableForm::Text) sendHeld(false);
    if (!out_.empty()) sink_(out_);
    out_.clear();
}

void writeTable(const ResultTable& table, TableForm form, TextForm text, const ByteSink& sink) {
    TableWriter out(form, text, table.columns, sink);
    out.start(table.heading);
    if (table.made) {
        // A made row and its record come together.
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < table.made->size(); ++i) {
            if (form == TableForm::Text) {
                out.row(table.made->row(i).text);
            } else {
                table.made->record(i, fields);
                out.record(fields);
            }
        }
    } else if (form == TableForm::Text) {
        for (const ResultRow& row : table.rows) out.row(row.text);
    } else {
        for (const auto& fields : table.records) out.record(fields);
    }
    out.finish();
}

}  // namespace kx
