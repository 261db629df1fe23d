#pragma once
// Helpers for the tests of the analyses: the engine, words of a text, and
// runs over files written in a fresh folder.
#include <string>
#include <utility>
#include <vector>

#include "analysis/engine_loader.h"
#include "analysis/result_table.h"
#include "analysis/word_options.h"
#include "console/utf8_lines.h"

namespace kx::test {

// `utf8` in code page 437, or "" when a character has no code.
inline std::string codePage437(const std::string& utf8) {
    std::string out;
    return appendCodePage437(utf8, out) ? out : "";
}

// A run over the files named, each cited by its own name, on as many
// threads as asked however short the texts.
inline AnalysisRun runOver(const std::vector<std::string>& files, unsigned threads = 1) {
    AnalysisRun run;
    for (const std::string& f : files) run.texts.push_back({f, f});
    run.threads = threads;
    run.bytesAThread = 1;
    return run;
}

inline std::string writtenAs(const ResultTable& table, TableForm form, TextForm text = {LineEnds::Lf, true}) {
    std::string out;
    writeTable(table, form, text, [&out](std::string_view part) { out.append(part); });
    return out;
}

// The table with the rows and records it makes when read held as strings.
inline ResultTable held(ResultTable table) {
    if (!table.made) return table;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < table.made->size(); ++i) {
        table.rows.push_back(table.made->row(i));
        table.made->record(i, fields);
        table.records.push_back(fields);
    }
    table.made.reset();
    return table;
}

inline std::string tsvOf(const ResultTable& table) { return writtenAs(table, TableForm::Tsv); }

inline std::string textFormOf(const ResultTable& table, TextForm form = {LineEnds::Lf, true}) {
    return writtenAs(table, TableForm::Text, form);
}

}  // namespace kx::test
