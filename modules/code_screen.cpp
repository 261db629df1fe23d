/*
 * Shows a text with its codings in the result viewer and lets keys change them. The viewer calls
 * CodeScreen::onKey for a key; onKey finds what the current row stands for, asks what it must, and
 * passes the edit to change, which applies it to the CodeStore and rebuilds the table from the
 * store. A segment takes two keys, so the marked first line is remembered between calls. The rows
 * follow one order, the text's lines and then the codings that end past them, and meaningOf
 * depends on it.
 */
#include "modules/code_screen.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "analysis/text_set.h"
#include "console/error_words.h"
#include "console/keys.h"
#include "modules/line_entry.h"
#include "modules/result_viewer.h"
#include "modules/result_writing.h"
#include "modules/screen_text.h"
#include "console/utf8_lines.h"

namespace kx {
namespace {

constexpr const char* CODE_HELP = "INS:first line  ENTER:last line, code it  DEL:remove  M:memo  W:write";

// The menu's panel says where the codings went when it is not beside the text.
void noteWhereKept(ModuleContext& ctx, const CodeStore& store) {
    // Leaves the menu's notice alone when the codings lie beside the text.
    if (store.inStateFolder()) ctx.inForce.notice = "Codings kept in the state folder: " + cellsOfUtf8(store.location());
}

// Which row shows what: a line of the text, or a coding past its end.
struct RowMeaning {
    std::uint64_t line = 0;  // 0 for a coding past the end
    // Set only for a coding whose last line is beyond the text, as when the text has become
    // shorter.
    std::optional<Coding> pastEnd;
};

RowMeaning meaningOf(std::size_t row, std::size_t lineCount, const std::vector<Coding>& codings) {
    if (row < lineCount) return {row + 1, std::nullopt};
    std::size_t past = row - lineCount;
    for (const Coding& c : codings)
        if (c.last > lineCount && past-- == 0) return {0, c};
    return {};
}

struct CodeScreen {
    ModuleContext& ctx;
    const NamedText& text;
    const NumberedLines& lines;
    CodeStore& store;
    // The line where Ins was last pressed; empty until then and again after a segment is coded.
    std::optional<std::uint64_t> mark;
    bool unusable = false;  // the code file is no longer one: back to the menu

    void refresh(ViewerState& state) {
        state.table = codedTable(text, lines.lines, store.codings());
        // Removing a coding past the end takes a row away. With the cursor on row 11 of 12 and 11
        // rows left, it moves to row 10, the last; an empty table gives 0.
        if (state.current >= state.table.rows.size()) state.current = state.table.rows.empty() ? 0 : state.table.rows.size() - 1;
    }

    // Each change goes to disk at once; one that cannot leaves the codings as on disk.
    template <typename Change>
    void change(ViewerState& state, Change apply, const Text& done) {
        // The done message is set only if apply returns. After a failure too, the table is rebuilt
        // from the store, so the screen shows what the store holds and not what was asked for.
        try {
            apply();
            state.status = done;
        } catch (const RunError& error) {
            ctx.console.abandonFiles();
            state.status = "Codings NOT saved (" + fileErrorReason(error) + ")";
        } catch (const CodeFileFault& fault) {
            showMessage(ctx, VIEWER_ENTRY, cellsOfUtf8(fault.message));
            // Only a flag is set, because onKey swallows a BackToMenu thrown during a key; it
            // looks at the flag after its try block and throws from there.
            unusable = true;
        }
        noteWhereKept(ctx, store);
        refresh(state);
    }

    std::vector<Text> askCodeWords(std::uint64_t first, std::uint64_t last) {
        EntryRequest request{"Code word(s) for lines " + std::to_string(first) + "-" + std::to_string(last) + ":", ""};
        for (;;) {
            const std::vector<Text> words = splitAtBlanks(enterLine(ctx, VIEWER_ENTRY, request));
            // One wrong word refuses the whole entry, so no part of it is stored before the user
            // corrects it.
            if (std::all_of(words.begin(), words.end(), isCodeWord)) return words;
            request.message = "A code word is 1 to 32 letters, digits, _ or -";
        }
    }

    void codeSegment(ViewerState& state, std::uint64_t line) {
        if (!mark) {
            state.status = "INS marks the first line of a segment";
            return;
        }
        const std::uint64_t first = std::min(*mark, line), last = std::max(*mark, line);
        const std::vector<Text> words = askCodeWords(first, last);
        // Cleared only after the words are in. Leaving the entry throws past this line, so the
        // mark stays and Enter can be pressed again.
        mark.reset();
        change(state, [&] {
            // The words are added one by one; if one add throws, the words after it are not tried.
            for (const Text& word : words) store.add({first, last, codeWordForm(word)});
        }, "Coded lines " + std::to_string(first) + "-" + std::to_string(last));
    }

    // One of the codings that cover the row, picked by its number.
    std::optional<Coding> pickCoding(ViewerState& state, const RowMeaning& row, const Text& question) {
        // A row past the end offers just its own coding, since it has no line number to look up.
        const std::vector<Coding> covering = row.pastEnd ? std::vector<Coding>{*row.pastEnd}
                                                         : codingsAt(store.codings(), row.line);
        if (covering.empty()) {
            state.status = "No coding covers this line";
            return std::nullopt;
        }
        Text choices = question + " ";
        for (std::size_t i = 0; i < covering.size(); ++i)
            choices += std::to_string(i + 1) + ":" + covering[i].code + " " + codingRange(covering[i]) + "  ";
        EntryRequest request{choices, ""};
        for (;;) {
            const Text typed = enterLine(ctx, VIEWER_ENTRY, request);
            // Four digits at most keep stoul far from overflow. "x" or "12345" becomes 0, which is
            // no valid choice, and the question is asked again with the message.
            const bool digits = typed.size() <= 4 && typed.find_first_not_of("0123456789") == Text::npos;
            const std::size_t pick = digits ? std::stoul(typed) : 0;
            if (pick >= 1 && pick <= covering.size()) return covering[pick - 1];
            request.message = "Type the number of the coding";
        }
    }

    void removeCoding(ViewerState& state, const RowMeaning& row) {
        const auto gone = pickCoding(state, row, "Remove which?");
        // gone is a copy of the coding, so its code and range can still be named after the store
        // has dropped the original.
        if (gone) change(state, [&] { store.remove(*gone); }, "Removed " + gone->code + " " + codingRange(*gone));
    }

    void editMemo(ViewerState& state, const RowMeaning& row) {
        const auto coding = pickCoding(state, row, "Memo of which?");
        if (!coding) return;
        // Starts from the present memo, like the memo entry of the code module.
        const Text typed = enterLine(ctx, VIEWER_ENTRY,
                                     {"Memo of " + coding->code + " " + codingRange(*coding) + " (a blank clears it):",
                                      "", cellsOfUtf8(coding->memo)});
        const std::string memo = memoForm(typed);
        change(state, [&] { store.setMemo(*coding, memo); }, "Memo of " + coding->code + " " + codingRange(*coding));
    }

    bool onKey(ViewerState& state, const Text& key) {
        const RowMeaning row = meaningOf(state.current, lines.lines.size(), store.codings());
        try {
            // Ins and Enter need a real line: on a row past the end row.line is 0, no branch takes
            // the key, and false leaves it to the viewer. Del and M work on both kinds of row. A
            // second Ins replaces the mark.
            if (key == key::ins && row.line) {
                mark = row.line;
                state.status = "First line " + std::to_string(row.line) + ": move to the last, then ENTER";
            } else if (key == key::enter && row.line) {
                codeSegment(state, row.line);
            } else if (key == key::del) {
                removeCoding(state, row);
            } else if (key == "M" || key == "m") {
                editMemo(state, row);
            } else {
                return false;
            }
        } catch (const BackToMenu&) {
            // Enter alone in these entries goes back to the text, not to the menu.
        }
        if (unusable) throw BackToMenu{};
        return true;
    }
};

}  // namespace

std::string memoForm(const Text& typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == Text::npos) return {};
    // Only spaces are cut, and those between words stay: in "  a b " first is 2 and the last
    // non-space 4, so 3 characters, "a b", are kept.
    return encodeUtf8Line(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
}

void runCodeScreen(ModuleContext& ctx, const NamedText& text, const NumberedLines& lines, CodeStore& store) {
    // Shared ownership lets the key callback, and any copy of it, work on one mark and one flag.
    // The screen itself holds only references to text, lines and store, which must live until
    // viewResults returns.
    auto screen = std::make_shared<CodeScreen>(CodeScreen{ctx, text, lines, store, std::nullopt});
    ViewerSetup setup{CODE_HELP, resultName(text.label, "cdl"), lines.form};
    setup.onKey = [screen](ViewerState& state, const Text& key) { return screen->onKey(state, key); };
    noteWhereKept(ctx, store);
    const Text status = store.inStateFolder() ? "Codings kept in the state folder" : "";
    viewResults(ctx, codedTable(text, lines.lines, store.codings()), setup, status);
}
}  // namespace kx
