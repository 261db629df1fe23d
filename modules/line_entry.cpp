/*
 * Runs a one-line entry on the rows an EntryPlace names, and shows messages there. enterLine
 * blanks the rows once, then redraws prompt, message and echo for each key until applyEntryKey
 * says the line has ended; an empty line then becomes the default or a BackToMenu. showMessage
 * wraps a text over the same rows and waits for a key. Both start with clearEntryPlace, since
 * their own printing covers just the rows it uses.
 */
#include "modules/line_entry.h"

#include <algorithm>

#include "commandbar/command_bar.h"
#include "console/entry_rules.h"
#include "console/key_polling.h"
#include "modules/screen_text.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

// Escape empties the line; a control code is refused, an extended key passed over.
constexpr EntryRules MODULE_ENTRY{.limit = ENTRY_LIMIT, .controlsType = false};

bool insideMenuBox(const EntryPlace& place) { return place.column > 1; }

// The blanks behind the text wipe what a longer one left there. Their count is unsigned, so this
// rests on fitToWidth giving at most `width` characters.
void printAt(Console& c, int row, int column, const Text& text, int width) {
    c.locate(row, column);
    Text shown = fitToWidth(text, width);
    c.printText(shown + Text(static_cast<std::size_t>(width) - shown.size(), ' '));
}

// The typed line's end, so that the cursor stays in view.
Text echoOf(const Text& typed, int width) {
    // One cell is kept for the cursor: at width 42, a line of 50 characters shows its last 41.
    const auto room = static_cast<std::size_t>(width - 1);
    return typed.size() <= room ? typed : typed.substr(typed.size() - room);
}

void drawEntry(ModuleContext& ctx, const EntryPlace& place, const EntryRequest& request, const Text& typed) {
    Console& c = ctx.console;
    setPromptColors(c, ctx.settings);
    Text prompt = request.prompt;
    if (request.defaultValue) {
        const Text named = "(Enter alone: " + *request.defaultValue + ")";
        const bool colon = !prompt.empty() && prompt.back() == ':';
        // The colon moves behind the default: "Minimum word length:" with 1 becomes "Minimum word
        // length (Enter alone: 1):", 37 characters, which fits the 42 of MENU_ENTRY.
        const Text joined = prompt.substr(0, prompt.size() - (colon ? 1 : 0)) + " " + named + (colon ? ":" : "");
        // Where the prompt and its default do not fit on one row, the
        // default goes on the row below when there is one: it must be read.
        if (joined.size() > static_cast<std::size_t>(place.width) && place.promptRow + 1 < place.echoRow)
            printAt(c, place.promptRow + 1, place.column, named, place.width);
        else
            prompt = joined;
    }
    printAt(c, place.promptRow, place.column, prompt, place.width);
    if (!request.message.empty()) printAt(c, place.messageRow, place.column, request.message, place.width);
    setMenuColors(c, ctx.settings);
    const Text echo = echoOf(typed, place.width);
    printAt(c, place.echoRow, place.column, echo, place.width);
    c.locate(place.echoRow, place.column + static_cast<int>(echo.size()));
}

}  // namespace

void clearEntryPlace(ModuleContext& ctx, const EntryPlace& place) {
    if (insideMenuBox(place)) {
        drawMenuBox(ctx.console, ctx.settings);
        return;
    }
    setPromptColors(ctx.console, ctx.settings);
    // Goes one row past messageRow, because "Press any key" lands there when a message fills all
    // the rows.
    for (int row = place.promptRow; row <= place.messageRow + 1; ++row)
        printAt(ctx.console, row, 1, "", SCREEN_COLUMNS);
}

Text enterLine(ModuleContext& ctx, const EntryPlace& place, const EntryRequest& request) {
    clearEntryPlace(ctx, place);
    Text typed;
    for (;;) {
        drawEntry(ctx, place, request, typed);
        const EntryStep step = applyEntryKey(typed, pollKey(ctx.console), MODULE_ENTRY);
        if (step == EntryStep::Ended) break;
        if (step == EntryStep::Refused) ctx.console.beep();
    }
    if (!typed.empty()) return typed;
    if (request.defaultValue) return *request.defaultValue;
    throw BackToMenu{};
}

void showMessage(ModuleContext& ctx, const EntryPlace& place, const Text& message) {
    clearEntryPlace(ctx, place);
    setPromptColors(ctx.console, ctx.settings);
    const auto width = static_cast<std::size_t>(place.width);
    int row = place.promptRow;
    // Rows break after a blank where one is near enough, not inside a word.
    for (std::size_t at = 0; at < message.size() && row <= place.messageRow; ++row) {
        std::size_t end = std::min(message.size(), at + width);
        // A blank right at the edge means that a word ends there, so the row is taken full.
        if (end < message.size() && message[end] != ' ') {
            const std::size_t blank = message.rfind(' ', end - 1);
            // A word longer than the row has no blank after `at` and is cut at the edge. Going
            // back to a blank at or before `at` would keep the loop from moving on.
            if (blank != Text::npos && blank > at) end = blank + 1;
        }
        printAt(ctx.console, row, place.column, message.substr(at, end - at), place.width);
        // Blanks at the break are dropped; when nothing is left this gives npos, which ends the
        // loop.
        at = message.find_first_not_of(' ', end);
    }
    printAt(ctx.console, row, place.column, "Press any key", place.width);
    setMenuColors(ctx.console, ctx.settings);
    pollKey(ctx.console);
}

}  // namespace kx
