/*
 * Shows a text with its codings, lets keys change them, and builds the tables for retrieval and
 * the codebook. In the coding screen INS sets a mark, ENTER asks for code words and codes the
 * lines from the mark to the current one, and DEL removes a coding. Each change goes through the
 * store to disk, then the table is built anew from what the store holds. A row number is the only
 * link from a key back to a line or coding, so codedTable and meaningOf must lay out the rows
 * alike.
 */
#include "analysis/code_screen.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "analysis/line_entry.h"
#include "analysis/result_format.h"
#include "analysis/result_viewer.h"
#include "analysis/result_writing.h"
#include "analysis/text_set.h"
#include "console/utf8_lines.h"

namespace kx {
namespace {

constexpr const char* CODE_HELP = "INS:first line  ENTER:last line, code it  DEL:remove a coding  W:write";
// INS and DEL are two characters, the first of them zero. They are written as character lists
// because a plain string literal would end at the zero.
const Text INS{'\0', 'R'}, DEL{'\0', 'S'}, ENTER{"\r"};

// In UTF-8 a byte of the form 10xxxxxx continues a character and any other starts one, so C3 A9
// counts once.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), startsCharacter));
}

// `utf8` in exactly `width` characters: cut, or filled with blanks.
std::string inWidth(const std::string& utf8, std::size_t width) {
    std::size_t count = 0, at = 0;
    // Stops at the byte that starts character width + 1, so a character of several bytes is not
    // split. With width 3, abcdef stops at index 3 and leaves abc.
    for (; at < utf8.size(); ++at)
        if (startsCharacter(utf8[at]) && count++ == width) break;
    std::string cut = utf8.substr(0, at);
    return cut + std::string(width - std::min(width, characters(cut)), ' ');
}

std::string range(const Coding& c) { return std::to_string(c.first) + "-" + std::to_string(c.last); }

std::string pastEndRow(const Coding& c) {
    return "  ---  lines " + range(c) + " past the end of the text  [" + c.code + "]";
}

// The menu's panel says where the codings went when it is not beside the text.
void noteWhereKept(ModuleContext& ctx, const CodeStore& store) {
    if (store.inStateFolder()) ctx.inForce.notice = "Codings kept in the state folder: " + store.location();
}

// Which row shows what: a line of the text, or a coding past its end.
struct RowMeaning {
    std::uint64_t line = 0;  // 0 for a coding past the end
    std::optional<Coding> pastEnd;
};

RowMeaning meaningOf(std::size_t row, std::size_t lineCount, const std::vector<Coding>& codings) {
    if (row < lineCount) return {row + 1, std::nullopt};
    std::size_t past = row - lineCount;
    for (const Coding& c : codings)
        if (c.last > lineCount && past-- == 0) return {0, c};
    return {};
}

// Holds references, so the text, its lines and the store must outlive it. `mark` lasts from key to
// key: INS sets it and a coded segment clears it.
struct CodeScreen {
    ModuleContext& ctx;
    const NamedText& text;
    const NumberedLines& lines;
    CodeStore& store;
    std::optional<std::uint64_t> mark;

    void refresh(ViewerState& state) {
        state.table = codedTable(text, lines.lines, store.codings());
        // Removing a coding past the end takes its row away, so the current row may lie beyond the
        // new table and is moved to the last one.
        if (state.current >= state.table.rows.size()) state.current = state.table.rows.empty() ? 0 : state.table.rows.size() - 1;
    }

    // Each change goes to disk at once; one that cannot leaves the codings as on disk.
    template <typename Change>
    void change(ViewerState& state, Change apply, const Text& done) {
        try {
            apply();
            state.status = done;
        } catch (const RunError& error) {
            ctx.console.abandonFiles();
            state.status = "Codings NOT saved (" + reasonOfError(error.code) + ")";
        }
        // Noted again after each change, because the write itself may have moved the codings to
        // the state folder.
        noteWhereKept(ctx, store);
        refresh(state);
    }

    std::vector<Text> askCodeWords(std::uint64_t first, std::uint64_t last) {
        EntryRequest request{"Code word(s) for lines " + std::to_string(first) + "-" + std::to_string(last) + ":", ""};
        for (;;) {
            const std::vector<Text> words = splitAtBlanks(enterLine(ctx, VIEWER_ENTRY, request));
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
        // Cleared only once the words are accepted. Leaving the entry throws past this line, so
        // the mark stays and ENTER can be tried again.
        mark.reset();
        change(state, [&] {
            for (const Text& word : words) store.add({first, last, codeWordForm(word)});
        }, "Coded lines " + std::to_string(first) + "-" + std::to_string(last));
    }

    void removeCoding(ViewerState& state, const RowMeaning& row) {
        // A row past the end offers just its own coding; a line of the text offers each coding
        // that covers it, even one that ends past the text.
        const std::vector<Coding> covering = row.pastEnd ? std::vector<Coding>{*row.pastEnd}
                                                         : codingsAt(store.codings(), row.line);
        if (covering.empty()) {
            state.status = "No coding covers this line";
            return;
        }
        Text choices = "Remove which? ";
        for (std::size_t i = 0; i < covering.size(); ++i)
            choices += std::to_string(i + 1) + ":" + covering[i].code + " " + range(covering[i]) + "  ";
        EntryRequest request{choices, ""};
        for (;;) {
            const Text typed = enterLine(ctx, VIEWER_ENTRY, request);
            // At most 4 digits keep stoul within range. A longer entry, or one with other
            // characters, becomes 0, which the test below refuses.
            const bool digits = typed.size() <= 4 && typed.find_first_not_of("0123456789") == Text::npos;
            const std::size_t pick = digits ? std::stoul(typed) : 0;
            if (pick >= 1 && pick <= covering.size()) {
                const Coding gone = covering[pick - 1];
                // The store finds the coding by value, not by its number in this list, so the
                // choice still holds if the store reads its file anew first.
                change(state, [&] { store.remove(gone); }, "Removed " + gone.code + " " + range(gone));
                return;
            }
            request.message = "Type the number of the coding to remove";
        }
    }

    bool onKey(ViewerState& state, const Text& key) {
        // Worked out before the key acts, since a change may alter the rows. The line is 0 past
        // the end of the text, so INS and ENTER are not taken there and the result is false.
        const RowMeaning row = meaningOf(state.current, lines.lines.size(), store.codings());
        try {
            if (key == INS && row.line) {
                mark = row.line;
                state.status = "First line " + std::to_string(row.line) + ": move to the last, then ENTER";
            } else if (key == ENTER && row.line) {
                codeSegment(state, row.line);
            } else if (key == DEL) {
                removeCoding(state, row);
            } else {
                return false;
            }
        } catch (const BackToMenu&) {
            // Enter alone in these entries goes back to the text, not to the menu.
        }
        return true;
    }
};

}  // namespace

ResultTable codedTable(const NamedText& text, const std::vector<std::string>& lines, const std::vector<Coding>& codings) {
    std::vector<std::string> tags(lines.size());
    for (const Coding& c : codings)
        for (std::uint64_t l = c.first; l <= std::min<std::uint64_t>(c.last, lines.size()); ++l)
            tags[l - 1] += (tags[l - 1].empty() ? "" : " ") + c.code;
    ResultTable table;
    table.heading = "CODE  " + text.label + "  " + counted(lines.size(), "line") + "  " +
                    counted(codings.size(), "coding");
    table.columns = {"line", "text", "codes"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string row = numberedRow(i + 1, lines[i]);
        if (!tags[i].empty()) {
            const std::string tag = "[" + tags[i] + "]";
            // One column goes to the blank before the tag, so [ANGER] leaves SCREEN_COLUMNS - 8
            // for the row. The test guards an unsigned subtraction that would wrap for a tag wider
            // than the screen.
            const std::size_t room = SCREEN_COLUMNS > characters(tag) + 1 ? SCREEN_COLUMNS - characters(tag) - 1 : 0;
            row = inWidth(row, room) + " " + tag;
        }
        table.rows.push_back({row});
        table.records.push_back({std::to_string(i + 1), lines[i], tags[i]});
    }
    // A coding that starts inside the text and ends beyond it has both its tags above and a row
    // here.
    for (const Coding& c : codings)
        if (c.last > lines.size()) {
            table.rows.push_back({pastEndRow(c)});
            table.records.push_back({"", "lines " + range(c) + " past the end of the text", c.code});
        }
    return table;
}

void runCodeScreen(ModuleContext& ctx, const NamedText& text, const NumberedLines& lines, CodeStore& store) {
    // Copies of the key handler share this one screen, and with it the mark.
    auto screen = std::make_shared<CodeScreen>(CodeScreen{ctx, text, lines, store, std::nullopt});
    ViewerSetup setup{CODE_HELP, resultName(text.label, "cdl"), lines.form};
    setup.onKey = [screen](ViewerState& state, const Text& key) { return screen->onKey(state, key); };
    noteWhereKept(ctx, store);
    const Text status = store.inStateFolder() ? "Codings kept in the state folder" : "";
    viewResults(ctx, codedTable(text, lines.lines, store.codings()), setup, status);
}

ResultTable retrievalTable(const Text& pattern, const std::vector<CodedText>& coded,
                           const std::vector<std::vector<std::string>>& lines) {
    ResultTable table;
    table.columns = {"file", "first", "last", "code", "text"};
    std::size_t segments = 0, texts = 0;
    for (std::size_t t = 0; t < coded.size(); ++t) {
        std::vector<Coding> codings = coded[t].codings;
        // Stable, so segments with the same first line keep their file order.
        std::stable_sort(codings.begin(), codings.end(),
                         [](const Coding& a, const Coding& b) { return a.first < b.first; });
        texts += codings.empty() ? 0 : 1;
        for (const Coding& c : codings) {
            ++segments;
            const std::string& label = coded[t].text.label;
            table.rows.push_back({label + ":" + range(c) + "  " + c.code +
                                  (coded[t].changed ? "  (the text changed since it was coded)" : "")});
            std::string joined;
            for (std::uint64_t l = c.first; l <= std::min<std::uint64_t>(c.last, lines[t].size()); ++l) {
                table.rows.push_back({"    " + numberedRow(l, lines[t][l - 1])});
                joined += (joined.empty() ? "" : " / ") + lines[t][l - 1];
            }
            if (c.last > lines[t].size()) table.rows.push_back({"           (lines past the end of the text)"});
            table.records.push_back({label, std::to_string(c.first), std::to_string(c.last), c.code, joined});
        }
    }
    const std::string shown = encodeUtf8Line(pattern);
    // With no segment found the count is of the texts searched, otherwise of the texts that have
    // one.
    table.heading = segments == 0 ? "No segment coded " + shown + " in " + counted(coded.size(), "text")
                                  : "RETRIEVE  " + shown + "  " + counted(segments, "segment") + " in " +
                                        counted(texts, "text");
    return table;
}

ResultTable codebookTable(const std::vector<CodedText>& coded) {
    struct Entry {
        std::uint64_t segments = 0, lines = 0;
        std::set<std::size_t> texts;
    };
    std::map<std::string, Entry> book;
    // Overlaps count twice: 5-8 and 7-10 under one code in one text make 2 segments and 8 lines,
    // but 1 text, as the set holds text indexes. Lines past a text's end count too, since only the
    // ranges are looked at.
    for (std::size_t t = 0; t < coded.size(); ++t)
        for (const Coding& c : coded[t].codings) {
            Entry& e = book[c.code];
            ++e.segments;
            e.lines += c.last - c.first + 1;
            e.texts.insert(t);
        }
    ResultTable table;
    table.heading = "CODEBOOK  " + counted(book.size(), "code") + " in " + counted(coded.size(), "text");
    table.columns = {"code", "segments", "lines", "texts"};
    for (const auto& [code, e] : book) {
        const std::string segments = std::to_string(e.segments), lineCount = std::to_string(e.lines),
                          texts = std::to_string(e.texts.size());
        // Width 34 leaves at least two blanks after a code word of the longest length, 32.
        table.rows.push_back({inWidth(code, 34) + inWidth(counted(e.segments, "segment"), 16) +
                              inWidth(counted(e.lines, "line"), 14) + counted(e.texts.size(), "text")});
        table.records.push_back({code, segments, lineCount, texts});
    }
    return table;
}

}  // namespace kx
