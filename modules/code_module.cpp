// CODE: codings of line ranges attached to a text, retrieved across texts,
// and the codebook.
#include <algorithm>
#include <memory>

#include "analysis/code_store.h"
#include "analysis/text_set.h"
#include "console/error_words.h"
#include "console/name_case.h"
#include "console/text_files.h"
#include "modules/code_screen.h"
#include "modules/line_entry.h"
#include "modules/module_entries.h"
#include "modules/modules.h"
#include "modules/numbered_text.h"
#include "modules/result_viewer.h"
#include "modules/screen_text.h"

namespace kx {
namespace {

// Shown for a text that differs from the stamp in its code file, whether or not the codings could
// be moved along.
constexpr const char* CHANGED_TEXT = "The text changed since it was coded; line numbers may have moved";

// Faults the user can mend: a message on the prompt rows, back to the menu.
template <typename Make>
auto orBackToMenu(ModuleContext& ctx, const NamedText& text, Make make) {
    // On success the value of make is passed through. After either fault the message is shown and
    // BackToMenu thrown, so a caller that gets past this call has a usable value. Other
    // exceptions, such as RunError, pass through untouched.
    try {
        return make();
    } catch (const ReadFailure& failure) {
        showMessage(ctx, MENU_ENTRY, cellsOfUtf8(text.label) + ": " + failure.reason);
    } catch (const CodeFileFault& fault) {
        showMessage(ctx, MENU_ENTRY, cellsOfUtf8(fault.message));
    }
    throw BackToMenu{};
}

// What changed since the text was coded, then the new stamp and hashes written.
void settleChanges(ModuleContext& ctx, const NamedText& text, CodeStore& store) {
    // The notices come in order: where the code file was found, that the text changed, and, only
    // when codings were re-anchored, what became of them. Without re-anchoring nothing is written
    // here.
    if (!store.placeNotice().empty()) showMessage(ctx, MENU_ENTRY, cellsOfUtf8(store.placeNotice()));
    if (store.textChanged()) showMessage(ctx, MENU_ENTRY, CHANGED_TEXT);
    if (!store.reanchored()) return;
    orBackToMenu(ctx, text, [&] {
        try {
            store.settle();
        } catch (const RunError& error) {
            // A failed write is caught inside orBackToMenu's callable, so it costs a message and
            // not the session: the half-done files are abandoned and the user goes on to the
            // coding screen. Only a read or code file fault leaves for the menu.
            ctx.console.abandonFiles();
            showMessage(ctx, MENU_ENTRY, "Codings NOT saved (" + fileErrorReason(error) + ")");
        }
        return 0;
    });
    std::string notice = reanchoringNotice(*store.reanchored());
    if (!store.keptBefore().empty()) notice += ". The code file before: " + store.keptBefore();
    showMessage(ctx, MENU_ENTRY, cellsOfUtf8(notice));
}

void codeText(ModuleContext& ctx) {
    const NamedText text = askOneText(ctx, "Text to code:");
    // The store is opened before the numbered lines are read, so a broken code file sends the user
    // back before the screen is built. input and store are lent to the screen by reference and
    // stay alive here until it closes.
    auto store = orBackToMenu(ctx, text, [&] { return std::make_unique<CodeStore>(text); });
    settleChanges(ctx, text, *store);
    const NumberedLines input = readNumberedLines(ctx, text);
    runCodeScreen(ctx, text, input, *store);
}

// The code, or pattern with *, that retrieval looks for.
Text askCode(ModuleContext& ctx) {
    EntryRequest request{"Code, or a pattern with *:", ""};
    for (;;) {
        Text typed = enterLine(ctx, MENU_ENTRY, request);
        Text bare;
        // The wildcards are taken out only for the check; the pattern is returned with them.
        // "mot*" is checked as "mot", and "*" alone leaves nothing to check and is accepted. A "?"
        // is allowed like the "*".
        for (char c : typed)
            if (c != '*' && c != '?') bare += c;
        if (bare.empty() || isCodeWord(bare)) return codeWordForm(typed);
        request.message = "A code word is 1 to 32 letters, digits, _ or -";
    }
}

// The codings of every text in force; texts without a code file give none.
std::vector<CodedText> codingsOfTexts(ModuleContext& ctx, const std::vector<NamedText>& texts) {
    std::vector<CodedText> coded;
    for (const NamedText& text : texts) {
        // One faulty code file ends the whole command through BackToMenu, so a table is never
        // shown with a text silently left out.
        const LoadedCodings loaded = orBackToMenu(ctx, text, [&] { return loadCodings(text.path, false); });
        coded.push_back({text, loaded.file.codings, loaded.textChanged, loaded.lines.count, loaded.file.codeMemos});
    }
    return coded;
}

void retrieve(ModuleContext& ctx) {
    const Text pattern = askCode(ctx);
    std::vector<NamedText> texts = askTexts(ctx);
    std::vector<CodedText> coded = codingsOfTexts(ctx, texts);
    // Only these loaded copies lose the codings that do not match; the code files stay as they
    // are. A text left with none stays in the list.
    for (CodedText& text : coded)
        std::erase_if(text.codings, [&](const Coding& c) { return !matchesWildcards(pattern, c.code); });
    std::vector<std::vector<std::string>> lines;
    // Only texts with a matching coding are read. The others get an empty entry, which keeps
    // lines[i] belonging to coded[i]; dropping it would shift the lines of the later texts.
    for (const CodedText& text : coded)
        lines.push_back(text.codings.empty() ? std::vector<std::string>{} : readNumberedLines(ctx, text.text).lines);
    ViewerSetup setup{WRITE_HELP, nameOfTerm(pattern, "codes", "ret")};
    viewResults(ctx, retrievalTable(pattern, coded, lines), setup);
}

void codebook(ModuleContext& ctx) {
    std::vector<NamedText> texts = askTexts(ctx);
    // The proposed result name comes from the first text, however many are in force.
    ViewerSetup setup{WRITE_HELP, resultName(texts.front().label, "cbk")};
    viewResults(ctx, codebookTable(codingsOfTexts(ctx, texts)), setup);
}

// The memo of a code in one text's code file.
void memos(ModuleContext& ctx) {
    const NamedText text = askOneText(ctx, "Text of the code:");
    auto store = orBackToMenu(ctx, text, [&] { return std::make_unique<CodeStore>(text); });
    EntryRequest request{"Code:", ""};
    Text code;
    for (;;) {
        code = enterLine(ctx, MENU_ENTRY, request);
        // Only the spelling is checked here, not whether a coding in the text uses the code.
        if (isCodeWord(code)) break;
        request.message = "A code word is 1 to 32 letters, digits, _ or -";
    }
    // Brought to the kept form before the lookup, since the map is searched by exact key.
    code = codeWordForm(code);
    const auto was = store->codeMemos().find(code);
    // The present memo is offered as the starting text, so it can be amended instead of typed
    // again. Typing one blank makes memoForm return an empty string, which clears the memo.
    const Text typed = enterLine(ctx, MENU_ENTRY,
                                 {"Memo of " + code + " (a blank clears it):", "",
                                  cellsOfUtf8(was == store->codeMemos().end() ? "" : was->second)});
    orBackToMenu(ctx, text, [&] {
        try {
            store->setCodeMemo(code, memoForm(typed));
        } catch (const RunError& error) {
            // As in settleChanges, a failed write is told and the function ends normally, while a
            // code file fault goes to the handler outside.
            ctx.console.abandonFiles();
            showMessage(ctx, MENU_ENTRY, "Memo NOT saved (" + fileErrorReason(error) + ")");
        }
        return 0;
    });
}

void cooccurrence(ModuleContext& ctx) {
    std::vector<NamedText> texts = askTexts(ctx);
    ViewerSetup setup{WRITE_HELP, resultName(texts.front().label, "coo")};
    // The pattern "*" leaves no code out of the table.
    viewResults(ctx, cooccurrenceTable(codingsOfTexts(ctx, texts), "*"), setup);
}

}  // namespace

ModuleDefinition codeModule() {
    return {"CODE",
            {{"<1> Code a text", codeText},
             {"<2> Retrieve", retrieve},
             {"<3> Codebook", codebook},
             {"<4> Memos", memos},
             {"<5> Co-occurrence", cooccurrence}}};
}

}  // namespace kx
