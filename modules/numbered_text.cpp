/*
 * Reads one text whole into numbered lines, joining the pieces TextReader hands out. A binary text
 * or a ReadFailure ends in notRead, which shows the cause, waits for a key and throws BackToMenu,
 * so a caller gets back just a text read to its end.
 */
#include "modules/numbered_text.h"

#include <chrono>

#include "analysis/text_reader.h"
#include "console/text_files.h"
#include "modules/line_entry.h"
#include "modules/module_entries.h"
#include "modules/screen_text.h"

namespace kx {
namespace {

constexpr auto PROGRESS_AFTER = std::chrono::milliseconds(200);
// The clock is looked at on every 4096th line, not on each one.
constexpr std::uint64_t PROGRESS_EVERY = 4096;

[[noreturn]] void notRead(ModuleContext& ctx, const NamedText& text, const std::string& reason) {
    showMessage(ctx, MENU_ENTRY, cellsOfUtf8(text.label) + ": " + reason);
    throw BackToMenu{};
}

}  // namespace

NumberedLines readNumberedLines(ModuleContext& ctx, const NamedText& text) {
    NumberedLines read;
    try {
        TextReader reader(openText(text.path));
        if (reader.binary()) notRead(ctx, text, "a binary file, not read");
        const auto start = ctx.now();
        TextPiece piece;
        // Whether the piece before left its line open. It starts false, so lines.back() is not
        // reached while there are no lines.
        bool goesOn = false;
        while (reader.next(piece)) {
            if (goesOn)
                read.lines.back().append(piece.text);
            else
                read.lines.emplace_back(piece.text);
            goesOn = piece.lineGoesOn;
            if (piece.line % PROGRESS_EVERY == 0 && ctx.now() - start > PROGRESS_AFTER)
                showProgress(ctx, "Reading " + cellsOfUtf8(text.label) + ": line " + std::to_string(piece.line));
        }
        read.form = reader.form();  // its line-end form is known once its first line is read
    } catch (const ReadFailure& failure) {
        notRead(ctx, text, failure.reason);
    }
    return read;
}

}  // namespace kx
