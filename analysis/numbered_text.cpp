/*
 * Reads one text whole into lines and lays lines out as a result table. readNumberedLines joins
 * the reader's pieces into lines; numberedTable builds a viewer row and a TSV record for each line
 * it is given. A binary file and a ReadFailure both end in notRead, which shows the reason and
 * throws BackToMenu, so a caller gets the whole text or nothing.
 */
#include "analysis/numbered_text.h"

#include <chrono>

#include "analysis/line_entry.h"
#include "analysis/module_entries.h"
#include "analysis/screen_text.h"
#include "analysis/text_reader.h"
#include "analysis/text_source.h"

namespace kx {
namespace {

constexpr auto PROGRESS_AFTER = std::chrono::milliseconds(200);
constexpr std::uint64_t PROGRESS_EVERY = 4096;

[[noreturn]] void notRead(ModuleContext& ctx, const NamedText& text, const std::string& reason) {
    showMessage(ctx, MENU_ENTRY, cellsOfUtf8(text.label) + ": " + reason);
    throw BackToMenu{};
}

}  // namespace

NumberedLines readNumberedLines(ModuleContext& ctx, const NamedText& text) {
    NumberedLines read;
    try {
        TextReader reader(TextSource::open(text.path));
        if (reader.binary()) notRead(ctx, text, "a binary file, not read");
        read.form = reader.form();
        const auto start = std::chrono::steady_clock::now();
        TextPiece piece;
        bool goesOn = false;
        while (reader.next(piece)) {
            // goesOn tells of the piece before: "ab" with lineGoesOn set, then "cd", make the one
            // line "abcd".
            if (goesOn)
                read.lines.back().append(piece.text);
            else
                read.lines.emplace_back(piece.text);
            goesOn = piece.lineGoesOn;
            // The clock is read only at line numbers divisible by 4096, to spare a clock call for
            // every piece; a text of fewer lines shows no progress however long it takes.
            if (piece.line % PROGRESS_EVERY == 0 && std::chrono::steady_clock::now() - start > PROGRESS_AFTER)
                showProgress(ctx, "Reading " + cellsOfUtf8(text.label) + ": line " + std::to_string(piece.line));
        }
    } catch (const ReadFailure& failure) {
        notRead(ctx, text, failure.reason);
    }
    return read;
}

std::string numberedRow(std::uint64_t line, const std::string& text) {
    std::string number = std::to_string(line);
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    return number + "  " + text;
}

ResultTable numberedTable(std::string heading, const std::vector<std::string>& lines) {
    ResultTable table;
    table.heading = std::move(heading);
    table.columns = {"line", "text"};
    table.rows.reserve(lines.size());
    table.records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        table.rows.push_back({numberedRow(i + 1, lines[i])});
        table.records.push_back({std::to_string(i + 1), lines[i]});
    }
    return table;
}

}  // namespace kx
