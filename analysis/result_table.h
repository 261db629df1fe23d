#pragma once
// One result of an analysis, as the viewer shows it and as it is written:
// the heading (row 1), the rows of the text form, and the records of the
// tab- and comma-separated forms. The viewer, the modules' W and kxtext all
// write through the writers below, so one result gives the same bytes everywhere.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/spill.h"
#include "console/file_services.h"

namespace kx {

struct ResultRow {
    std::string text;               // UTF-8, whole (the viewer cuts it)
    std::size_t markFrom = 0;       // a highlighted span, in characters
    std::size_t markLength = 0;     // 0: none
};

// What a column holds: text from the texts or the user (a word, a context, a
// file name, a code, a memo, an n-gram), which a spreadsheet could take for a
// formula, or numbers the suite wrote, which are never changed.
// `Text` names the kind and the form; the console's Text is a type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class CellKind { Text, Number };

struct Column {
    std::string name;
    CellKind kind;
};

// Rows made when they are read, for a result too large to hold as strings.
class ResultRows {
public:
    virtual ~ResultRows() = default;
    virtual std::size_t size() const = 0;
    virtual ResultRow row(std::size_t i) = 0;
    virtual void record(std::size_t i, std::vector<std::string>& fields) = 0;
};

struct ResultTable {
    std::string heading;                           // row 1, UTF-8; empty: none
    std::vector<ResultRow> rows;                   // the text form
    std::vector<Column> columns;                   // the header of the records
    std::vector<std::vector<std::string>> records; // one field per column
    std::shared_ptr<ResultRows> made;              // where set, the rows and records instead
};

// The rows of a table, held or made.
std::size_t rowCount(const ResultTable& table);
ResultRow rowOf(const ResultTable& table, std::size_t i);

// The forms a result is written in:
// - Tsv: UTF-8, LF, the header row, one record a line. A tab, CR, LF or NUL
//   inside a field is a blank, a byte that is no UTF-8 U+FFFD; a field
//   holding '"' is quoted, its quotes doubled, so that csv readers, pandas
//   and R read it as written.
// - Csv: RFC 4180 (comma, CR LF, quoted where needed), UTF-8 without a
//   byte-order mark, a tab, CR or LF a blank; a text cell starting with '=',
//   '+', '-', '@', tab or CR gets a leading '\'', so that no spreadsheet runs it.
// - Text: the heading, then the rows, in a TextForm's encoding and line ends.
enum class TableForm { Tsv, Csv, Text };
#pragma GCC diagnostic pop

// ".tsv" and ".csv" (any case) ask for those forms; any other name for the text form.
TableForm tableFormOfName(std::string_view name);

using ByteSink = std::function<void(std::string_view)>;

// A result written as it is made: the heading (text form) or the header row
// first, then the rows or the records, whichever the form holds; the others
// are passed over. finish() writes what is left: the destructor writes nothing.
// The text form starts in `text`'s encoding: while that is code page 437,
// what is written is held (in a spill past a bound); at the first line it
// cannot hold, what was held goes out as UTF-8 (code page 437 maps to it
// without loss), and so does the rest.
class TableWriter {
public:
    TableWriter(TableForm form, TextForm text, std::vector<Column> columns, ByteSink sink);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void start(std::string_view heading);  // an empty heading: none
    void row(std::string_view text);
    void record(const std::vector<std::string>& fields);
    // `count` rows and records made in parts side by side on up to `threads`
    // threads and written in order: part(first, last, add) calls
    // add(fields, row) for each of [first, last), as row and record would take them.
    using Add = std::function<void(const std::vector<std::string>& fields, std::string_view row)>;
    void parts(std::size_t count, unsigned threads,
               const std::function<void(std::size_t first, std::size_t last, const Add& add)>& part);
    void finish();

private:
    // Appends the record, or the row in the text form; false for a row the
    // encoding in force cannot hold.
    bool append(const std::vector<std::string>& fields, std::string_view row, std::string& out) const;
    void textLine(std::string_view text);
    // At the first line code page 437 cannot hold: what was held goes on as UTF-8, and so does the rest.
    void turnUtf8();
    // What was held, sent on as it is or as UTF-8.
    void sendHeld(bool asUtf8);
    void flush();
    TableForm form_;
    TextForm text_;
    std::vector<Column> columns_;
    ByteSink sink_;
    std::string out_;
    Spill held_;  // code page 437 bytes written before out_
};

// A whole table in `form`; the text form in `text`'s line ends, and in its
// encoding where every row fits it, else UTF-8 (never a mix).
void writeTable(const ResultTable& table, TableForm form, TextForm text, const ByteSink& sink);

// The text form on standard output, which a terminal or a pipe reads: LF,
// and UTF-8 in a UTF-8 locale, else the first text's encoding.
TextForm standardOutputForm(TextForm first);

}  // namespace kx
