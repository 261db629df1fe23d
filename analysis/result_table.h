#pragma once
// One result of an analysis, as the viewer shows it and as it is written:
// the heading (row 1), the rows of the text form, and the records of the
// tab-separated form. The viewer, the modules' W and kxtext all write through
// the writers below, so one result gives the same bytes everywhere.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_services.h"

namespace kx {

struct ResultRow {
    std::string text;               // UTF-8, whole (the viewer cuts it)
    std::size_t markFrom = 0;       // a highlighted span, in characters
    std::size_t markLength = 0;     // 0: none
};

struct ResultTable {
    std::string heading;                           // row 1, UTF-8; empty: none
    std::vector<ResultRow> rows;                   // the text form
    std::vector<std::string> columns;              // the TSV header
    std::vector<std::vector<std::string>> records; // the TSV records
};

using ByteSink = std::function<void(std::string_view)>;

// Tab-separated values: UTF-8, LF, the header row, one record a line; a
// tab, CR or LF inside a field is written as a blank.
void writeTsv(const ResultTable& table, const ByteSink& sink);

// The text form: the heading (where there is one), then every row, in `form`'s line ends and
// encoding; code page 437 falls back to UTF-8 when a character has no code.
void writeTextForm(const ResultTable& table, TextForm form, const ByteSink& sink);

// The pieces of both forms, for results written as they are made, without
// a table: one record of the TSV form, with its LF; one line of the text
// form, in code page 437 or UTF-8, with its line end.
void appendTsvRecord(const std::vector<std::string>& fields, std::string& out);
void appendTextLine(std::string_view text, bool codePage, LineEnds ends, std::string& out);
// Every character of `text` has a code page 437 code.
bool fitsCodePage(std::string_view text);

// A file name ending in ".tsv" (any case) asks for tab-separated values.
bool namesTsv(std::string_view name);

}  // namespace kx
