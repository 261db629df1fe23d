/*
 * Shows a result table on the full screen, lets the user move, search, sort and write it, and
 * makes the names results are written under. viewResults is the loop: it draws everything, waits
 * for a key and changes the ViewerState, which the next round draws. The state's `current` and
 * `top` are 0-based row numbers, and whoever moves `current` must keep it within the VIEW_ROWS
 * rows from `top`. Rows stay UTF-8 in the table; shownRow turns them into screen cells each time
 * they are drawn or searched.
 */
#include "modules/result_viewer.h"

#include <algorithm>
#include <cctype>

#include "analysis/engine_loader.h"
#include "console/key_polling.h"
#include "console/keys.h"
#include "console/name_case.h"
#include "modules/line_entry.h"
#include "modules/result_writing.h"
#include "modules/screen_text.h"
#include "settings/color_roles.h"
#include "settings/settings.h"

namespace kx {
namespace {

constexpr int FIRST_ROW = 2, HELP_ROW = 18;
// More characters than a row can show, even after NFC joins each pair.
constexpr std::size_t SHOWN_CHARACTERS = 4 * SCREEN_COLUMNS;

const Text ARROW_HELP = Text(1, 25) + ":down a line   " + Text(1, 24) + ":up a line   " + Text(5, ' ') + Text(1, 26) +
                        " search down  " + Text(5, ' ') + Text(1, 27) + " search up              ";
const Text PAGE_HELP = "END of list     HOME:top of list   PAGE UP:screen up   PAGE DOWN:screen  down   ";
const Text BACK_HELP = "ESC:back to the menu   ";

// Composes letters with their accents, so that "e" and a combining acute, two characters, become
// the one character é before they are turned into cells.
std::string normalised(const std::string& utf8) {
    if (utf8.empty()) return utf8;
    const kxa_api& engine = analysisEngine();
    // NFC can need more bytes than its input, hence the spare 16. A length above the buffer's size
    // means that the result did not fit, and the call is made again with room for it.
    std::string out(utf8.size() + 16, '\0');
    std::size_t length = engine.nfc(utf8.data(), utf8.size(), out.data(), out.size());
    if (length > out.size()) {
        out.resize(length);
        length = engine.nfc(utf8.data(), utf8.size(), out.data(), out.size());
    }
    out.resize(length);
    return out;
}

// The byte offset of character `count` of `utf8`.
std::size_t offsetOfCharacter(const std::string& utf8, std::size_t count) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character. In "aéb", the bytes 61 C3 A9 62,
    // character 2 starts at offset 3. A count past the end gives the text's size.
    const auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80; };
    std::size_t at = 0;
    for (; at < utf8.size() && count > 0; --count)
        for (++at; at < utf8.size() && continues(at);) ++at;
    return at;
}

Text cellsOf(const std::string& utf8) { return cellsOfUtf8(normalised(utf8)); }

Text padded(const Text& text, std::size_t width) {
    return text.size() >= width ? text.substr(0, width) : text + Text(width - text.size(), ' ');
}

// The three parts within 80 cells: a longer row keeps 79 and shows » in column 80.
void cutToScreen(ShownRow& row) {
    if (row.before.size() + row.marked.size() + row.after.size() <= SCREEN_COLUMNS) return;
    std::size_t room = SCREEN_COLUMNS - 1;
    // The room is used up from the left: parts of 70, 20 and 30 cells become 70, 9 and 0.
    for (Text* part : {&row.before, &row.marked, &row.after}) {
        if (part->size() > room) part->resize(room);
        room -= part->size();
    }
    // The cut mark joins the last part that still has cells, and takes its colours; in the example
    // above that is the marked part, making 80 in all.
    Text& last = !row.after.empty() ? row.after : !row.marked.empty() ? row.marked : row.before;
    last += CUT_MARK;
}

void drawRow(ModuleContext& ctx, const ViewerState& state, std::size_t index, int screenRow) {
    Console& c = ctx.console;
    c.locate(screenRow, 1);
    // A table shorter than the window leaves rows below it, which are blanked to wipe what stood
    // there before.
    if (index >= rowCount(state.table)) {
        setMenuColors(c, ctx.settings);
        c.printText(Text(SCREEN_COLUMNS, ' '));
        return;
    }
    const ShownRow row = shownRow(rowOf(state.table, index));
    const bool current = index == state.current;
    // On the current row the two colour sets change places, so that the marked part stands out
    // there as well.
    const auto plain = [&] { current ? setHighlightColors(c, ctx.settings) : setMenuColors(c, ctx.settings); };
    const auto marked = [&] { current ? setMenuColors(c, ctx.settings) : setHighlightColors(c, ctx.settings); };
    plain();
    c.printText(row.before);
    marked();
    c.printText(row.marked);
    plain();
    c.printText(row.after);
    setMenuColors(c, ctx.settings);
    // At most SCREEN_COLUMNS, thanks to cutToScreen. The rest of the row is in menu colours, so
    // the bar of the current row ends with its text.
    const std::size_t used = row.before.size() + row.marked.size() + row.after.size();
    if (used < SCREEN_COLUMNS) c.printText(Text(SCREEN_COLUMNS - used, ' '));
}

// These are also the rows VIEWER_ENTRY draws on; the redraw after each key brings the help back
// once an entry is done.
void drawHelp(ModuleContext& ctx, const ViewerState& state, const ViewerSetup& setup) {
    Console& c = ctx.console;
    setPromptColors(c, ctx.settings);
    c.locate(HELP_ROW, 1);
    c.printText(padded(setup.functionHelp, SCREEN_COLUMNS));
    c.locate(HELP_ROW + 1, 1);
    c.printText(ARROW_HELP);
    c.locate(HELP_ROW + 2, 1);
    c.printText(PAGE_HELP);
    c.locate(HELP_ROW + 3, 1);
    c.printText(padded(BACK_HELP + state.status, SCREEN_COLUMNS));
    setMenuColors(c, ctx.settings);
    for (int row = HELP_ROW + 4; row <= SCREEN_ROWS - 1; ++row) {
        c.locate(row, 1);
        c.printText(Text(SCREEN_COLUMNS, ' '));
    }
}

// The editor's moves, over 0-based rows; the current row stays in the window.
// False for a key that is no move.
bool move(ViewerState& s, const Text& key, Console& c) {
    const std::size_t count = rowCount(s.table);
    // An empty table gives 0 here, so `current` stays 0 and Down beeps.
    const std::size_t last = count ? count - 1 : 0;
    const int scanCode = key::scanOf(key);
    switch (scanCode) {
        case scan::DOWN:
            if (s.current >= last) c.beep(); else ++s.current;
            break;
        case scan::UP:
            if (s.current == 0) c.beep(); else --s.current;
            break;
        case scan::HOME: s.current = 0; break;
        case scan::END: s.current = last; break;
        // Row numbers are unsigned, so they are compared before subtracting; otherwise a page up
        // near the top would wrap to a huge number.
        case scan::PAGE_UP: s.current = s.current > PAGE_ROWS ? s.current - PAGE_ROWS : 0; break;
        case scan::PAGE_DOWN: s.current = std::min(last, s.current + PAGE_ROWS); break;
        default: return false;
    }
    // A page key moves the window as far as the current row, which so keeps its place on the
    // screen until an end of the table is reached.
    if (scanCode == scan::PAGE_UP) s.top = s.top > PAGE_ROWS ? s.top - PAGE_ROWS : 0;
    if (scanCode == scan::PAGE_DOWN) s.top = std::min(s.top + PAGE_ROWS, count > VIEW_ROWS ? count - VIEW_ROWS : 0);
    if (s.current < s.top) s.top = s.current;
    // Moves the window just far enough to show the current row at the bottom, so Down on the last
    // visible row scrolls by one line.
    if (s.current >= s.top + VIEW_ROWS) s.top = s.current - (VIEW_ROWS - 1);
    // The last rows fill the window: with 100 rows and a window of 16, `top` would be 84 and
    // `current` 99.
    if (scanCode == scan::END) s.top = count > VIEW_ROWS ? count - VIEW_ROWS : 0;
    return true;
}

bool containsIgnoringCase(const Text& haystack, const Text& needle) {
    // Folds A to Z alone, whatever the locale; other letters of the code page must match exactly.
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != haystack.end();
}

// Right and Left: the next row below or above that holds a typed term.
void searchRows(ModuleContext& ctx, ViewerState& s, Text& lastTerm, int step) {
    EntryRequest request{"Term to look for:", "", std::nullopt};
    // Enter alone repeats the last term, so a search can be carried on from hit to hit.
    if (!lastTerm.empty()) request.defaultValue = lastTerm;
    Text term;
    try {
        term = enterLine(ctx, VIEWER_ENTRY, request);
    } catch (const BackToMenu&) {
        return;  // Enter alone here goes back to the results
    }
    lastTerm = term;
    const auto count = static_cast<long>(rowCount(s.table));
    // Starts one row away from the current one, so that a repeated search does not find the same
    // row again. The index is signed: going up past row 0 gives -1 and ends the loop.
    for (long i = static_cast<long>(s.current) + step; i >= 0 && i < count; i += step) {
        const ShownRow row = shownRow(rowOf(s.table, static_cast<std::size_t>(i)));
        // The three parts are joined again, so a term that runs across the edge of the mark is
        // found too.
        if (containsIgnoringCase(row.before + row.marked + row.after, term)) {
            s.current = static_cast<std::size_t>(i);
            // A hit already in view leaves the window as it is. One outside it is put on the
            // bottom row, or the window goes to the top when too few rows lie above.
            if (s.current < s.top || s.current >= s.top + VIEW_ROWS)
                s.top = s.current >= VIEW_ROWS - 1 ? s.current - (VIEW_ROWS - 1) : 0;
            return;
        }
    }
    // The current row has not moved; the next draw shows this beside the Escape help.
    s.status = term + (step > 0 ? " not found below" : " not found above");
}

}  // namespace

ShownRow shownRow(const ResultRow& row) {
    ShownRow shown;
    if (row.markLength == 0) {
        // Only the row's head can show: a line of megabytes is not converted whole at every key.
        shown.before = cellsOf(row.text.substr(0, offsetOfCharacter(row.text, SHOWN_CHARACTERS)));
    } else {
        // The mark is counted in characters, not bytes, so both ends are turned into byte offsets
        // before cutting; no character is split.
        const std::size_t from = offsetOfCharacter(row.text, row.markFrom);
        const std::size_t to = offsetOfCharacter(row.text, row.markFrom + row.markLength);
        shown.before = cellsOf(row.text.substr(0, from));
        shown.marked = cellsOf(row.text.substr(from, to - from));
        shown.after = cellsOf(row.text.substr(to));
    }
    cutToScreen(shown);
    return shown;
}

void drawViewer(ModuleContext& ctx, const ViewerState& state, const ViewerSetup& setup) {
    Console& c = ctx.console;
    setControlKeyColors(c, ctx.settings);
    c.locate(1, 1);
    c.printText(padded(fitToWidth(cellsOf(state.table.heading), SCREEN_COLUMNS), SCREEN_COLUMNS));
    for (int i = 0; i < VIEW_ROWS; ++i) drawRow(ctx, state, state.top + static_cast<std::size_t>(i), FIRST_ROW + i);
    drawHelp(ctx, state, setup);
}

// For example, "of the *" becomes "of_the" and "/ab+c/" becomes "abc". A term such as "***" leaves
// nothing, and the fallback is used.
Text nameOfTerm(const Text& term, const Text& fallback, const Text& extension) {
    // Letters, digits, '-' and '_' of a word, a pattern, a /RE/ or a phrase (its blanks as '_').
    Text stem;
    for (char c : term) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || u >= 0x80 || c == '-' || c == '_') stem += c;
        // A run of blanks gives one '_', and blanks at the start give none. The star in "in * of"
        // is dropped, so its two blanks also make just one: "in_of".
        if (c == ' ' && !stem.empty() && stem.back() != '_') stem += '_';
    }
    while (!stem.empty() && stem.back() == '_') stem.pop_back();
    return (stem.empty() ? fallback : stem) + "." + extension;
}

Text resultName(const Text& inputLabel, const Text& extension) {
    Text name = cellsOfUtf8(inputLabel);
    if (const auto slash = name.rfind('/'); slash != Text::npos) name = name.substr(slash + 1);
    // The last dot alone counts: "a/report.final.txt" with "lst" gives "report.final.lst". A dot
    // in first place is part of the name, so ".notes" becomes ".notes.lst".
    if (const auto dot = name.rfind('.'); dot != Text::npos && dot > 0) name.resize(dot);
    return name + "." + extension;
}

// Names the result after the first text that was really read, passing over the settings file and
// texts the report lists as problems. If none is left, the first text's name serves, so `texts`
// must not be empty.
Text resultNameOfRun(const std::vector<NamedText>& texts, const RunReport& report, const Text& extension) {
    const auto skipped = [&](const NamedText& text) {
        const auto slash = text.path.rfind('/');
        const std::string_view base = slash == std::string::npos ? text.path : std::string_view(text.path).substr(slash + 1);
        return sameNameIgnoringCase(base, SETTINGS_READ_NAME) ||
               std::any_of(report.problems.begin(), report.problems.end(),
                           [&](const TextProblem& p) { return p.label == text.label; });
    };
    const auto read = std::find_if_not(texts.begin(), texts.end(), skipped);
    return resultName(read == texts.end() ? texts.front().label : read->label, extension);
}

void viewResults(ModuleContext& ctx, ResultTable table, const ViewerSetup& setup, Text status) {
    ViewerState state{std::move(table), 0, 0, std::move(status)};
    Text lastTerm;
    for (;;) {
        drawViewer(ctx, state, setup);
        const Text key = pollKey(ctx.console);
        // Cleared after the key and before it is acted on: a status is drawn once, and one set by
        // this key shows in the next round.
        state.status.clear();
        if (key == key::esc) return;
        // Asked before the viewer's own keys, so a handler can take any of them over except
        // Escape. True means that the key is dealt with.
        if (setup.onKey && setup.onKey(state, key)) continue;
        if (key == "w" || key == "W") {
            state.status = writeResults(ctx, state.table, setup.defaultName, setup.form);
        } else if (key == key::right) {
            searchRows(ctx, state, lastTerm, +1);
        } else if (key == key::left) {
            searchRows(ctx, state, lastTerm, -1);
        } else if (!move(state, key, ctx.console)) {
            ctx.console.beep();
        }
    }
}

// Replaces the viewer's key handler. With `keys` at 3, the keys 1 to 3 call `sorted` with that
// number; other keys return false and go on to the viewer. `keys` can be 9 at most, as a choice is
// a single digit.
void sortWithKeys(ViewerSetup& setup, int keys, std::function<ResultTable(int key)> sorted) {
    // `sorted` is moved into the handler, which is called long after this function has returned.
    setup.onKey = [keys, sorted = std::move(sorted)](ViewerState& state, const Text& key) {
        if (key.size() != 1 || key[0] < '1' || key[0] >= '1' + keys) return false;
        state.table = sorted(key[0] - '0');
        // The old row numbers mean other rows in the new order, and might lie past the end of the
        // new table.
        state.current = state.top = 0;
        return true;
    };
}

}  // namespace kx
