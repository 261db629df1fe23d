/*
 * Turns codings into result tables: rows cut and filled for the screen, beside records that hold
 * the values uncut. codedTable and retrievalTable walk a text's codings line by line;
 * codebookTable and cooccurrenceTable first gather counts in maps keyed by a code or a pair of
 * codes, and the order of those maps gives the order of the rows or settles their ties. Line
 * numbers count from 1, and a coding may reach past the end of its text, so its lines are clipped
 * to the text's length before they are looked up. Nothing is kept between calls.
 */
#include "analysis/code_tables.h"

#include <algorithm>
#include <map>
#include <set>

#include "analysis/numbered_rows.h"
#include "analysis/result_format.h"
#include "console/name_case.h"
#include "console/screen.h"
#include "console/utf8_lines.h"

namespace kx {
namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so any other byte starts
// one. The cast keeps bytes above 127 from being masked as negative numbers where char is signed.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Counts code points, not bytes: "é" is two bytes but one character here.
std::size_t characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), startsCharacter));
}

// `utf8` in exactly `width` characters: cut, or filled with blanks.
std::string inWidth(const std::string& utf8, std::size_t width) {
    std::size_t count = 0, at = 0;
    // Stops at the first byte of character number width + 1, so the cut never splits a character.
    // With width 2, "aéb" stops at "b", byte 3, and leaves "aé".
    for (; at < utf8.size(); ++at)
        if (startsCharacter(utf8[at]) && count++ == width) break;
    std::string cut = utf8.substr(0, at);
    // The min keeps the unsigned subtraction from wrapping round to a huge number of blanks.
    return cut + std::string(width - std::min(width, characters(cut)), ' ');
}

// The code as a line's tag shows it.
std::string tagOf(const Coding& c) {
    switch (c.mark) {
        case CodingMark::Changed: return c.code + ":changed";
        case CodingMark::Lost: return c.code + ":lost";
        case CodingMark::None: break;
    }
    return c.code;
}

// The dashes stand where other rows have their line number, since these lines have none in the
// text.
std::string pastEndRow(const Coding& c) {
    return "  ---  lines " + codingRange(c) + " past the end of the text  [" + c.code + "]";
}

}  // namespace

std::string codingRange(const Coding& c) { return std::to_string(c.first) + "-" + std::to_string(c.last); }

ResultTable codedTable(const NamedText& text, const std::vector<std::string>& lines, const std::vector<Coding>& codings) {
    // tags[i] gathers the codes of line i + 1. A line under several codings gets them in the order
    // of `codings`, parted by blanks, such as "ANGER JOY:changed".
    std::vector<std::string> tags(lines.size());
    for (const Coding& c : codings)
        for (std::uint64_t l = c.first; l <= std::min<std::uint64_t>(c.last, lines.size()); ++l)
            tags[l - 1] += (tags[l - 1].empty() ? "" : " ") + tagOf(c);
    ResultTable table;
    table.heading = "CODE  " + text.label + "  " + counted(lines.size(), "line") + "  " +
                    counted(codings.size(), "coding");
    table.columns = {{"line", CellKind::Number}, {"text", CellKind::Text}, {"codes", CellKind::Text}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string row = numberedRow(i + 1, lines[i]);
        if (!tags[i].empty()) {
            const std::string tag = "[" + tags[i] + "]";
            // Room for the text once the tag and one blank are taken off. On a screen of 80
            // columns "[ANGER]" takes 7, so the text gets 72 and the tag ends at the right edge. A
            // tag as wide as the screen leaves 0 rather than a wrapped unsigned number, and the
            // row then shows the tag without its text.
            const std::size_t room = SCREEN_COLUMNS > characters(tag) + 1 ? SCREEN_COLUMNS - characters(tag) - 1 : 0;
            row = inWidth(row, room) + " " + tag;
        }
        table.rows.push_back({row});
        // The record keeps the whole line and the tags without brackets, whatever the row had to
        // cut.
        table.records.push_back({std::to_string(i + 1), lines[i], tags[i]});
    }
    for (const Coding& c : codings)
        if (c.last > lines.size()) {
            table.rows.push_back({pastEndRow(c)});
            table.records.push_back({"", "lines " + codingRange(c) + " past the end of the text", c.code});
        }
    return table;
}

ResultTable retrievalTable(const Text& pattern, const std::vector<CodedText>& coded,
                           const std::vector<std::vector<std::string>>& lines) {
    ResultTable table;
    table.columns = {{"file", CellKind::Text},   {"first", CellKind::Number}, {"last", CellKind::Number},
                     {"code", CellKind::Text},   {"text", CellKind::Text},    {"state", CellKind::Text},
                     {"memo", CellKind::Text}};
    std::size_t segments = 0, texts = 0;
    for (std::size_t t = 0; t < coded.size(); ++t) {
        // Sorted as a copy, since `coded` is the caller's. The sort is stable, so codings of the
        // same lines keep their order in the text's list.
        std::vector<Coding> codings = coded[t].codings;
        std::stable_sort(codings.begin(), codings.end(), [](const Coding& a, const Coding& b) {
            return a.first != b.first ? a.first < b.first : a.last < b.last;
        });
        // Counts only texts with at least one coding, for the heading; `coded` may hold texts
        // without any.
        texts += codings.empty() ? 0 : 1;
        for (const Coding& c : codings) {
            ++segments;
            const std::string& label = coded[t].text.label;
            const CodingState state = stateOf(c, coded[t].lineCount);
            table.rows.push_back({label + ":" + codingRange(c) + "  " + c.code +
                                  (state == CodingState::Kept ? "" : "  (" + std::string(stateWord(state)) + ")") +
                                  (coded[t].changed ? "  (the text changed since it was coded)" : "")});
            if (!c.memo.empty()) table.rows.push_back({"    Memo: " + c.memo});
            std::string joined;
            // Clipped to the lines there are: a coding wholly past the end adds no line, and its
            // record has an empty text but keeps its range and code.
            for (std::uint64_t l = c.first; l <= std::min<std::uint64_t>(c.last, lines[t].size()); ++l) {
                table.rows.push_back({"    " + numberedRow(l, lines[t][l - 1])});
                joined += (joined.empty() ? "" : " / ") + lines[t][l - 1];
            }
            if (c.last > lines[t].size()) table.rows.push_back({"           (lines past the end of the text)"});
            table.records.push_back(
                {label, std::to_string(c.first), std::to_string(c.last), c.code, joined, stateWord(state), c.memo});
        }
    }
    // With no segment the heading counts all the texts given; otherwise only those where a segment
    // was found.
    const std::string shown = encodeUtf8Line(pattern);
    table.heading = segments == 0 ? "No segment coded " + shown + " in " + counted(coded.size(), "text")
                                  : "RETRIEVE  " + shown + "  " + counted(segments, "segment") + " in " +
                                        counted(texts, "text");
    return table;
}

ResultTable codebookTable(const std::vector<CodedText>& coded) {
    struct Entry {
        std::uint64_t segments = 0, lines = 0, changed = 0, lost = 0;
        std::set<std::size_t> texts;
        std::string memo;
    };
    // The map keeps the codes in byte order, which is the order of the rows, so capitals come
    // before small letters.
    std::map<std::string, Entry> book;
    for (std::size_t t = 0; t < coded.size(); ++t)
        for (const Coding& c : coded[t].codings) {
            Entry& e = book[c.code];
            ++e.segments;
            // Lines are summed for each coding, not merged: codings 1-5 and 3-8 of one code add 5
            // + 6 = 11, though together they cover 8 lines. cooccurrenceTable, by contrast, counts
            // a shared line once.
            e.lines = saturatingAdd(e.lines, linesWithin(c, coded[t].lineCount));
            e.changed += c.mark == CodingMark::Changed ? 1 : 0;
            e.lost += c.mark == CodingMark::Lost ? 1 : 0;
            e.texts.insert(t);
            // The first memo that is not empty wins, in the order of the texts; an empty one does
            // not keep a later text's memo out.
            if (e.memo.empty() && coded[t].codeMemos.contains(c.code)) e.memo = coded[t].codeMemos.at(c.code);
        }
    ResultTable table;
    table.heading = "CODEBOOK  " + counted(book.size(), "code") + " in " + counted(coded.size(), "text");
    table.columns = {{"code", CellKind::Text},
                     {"segments", CellKind::Number},
                     {"lines", CellKind::Number},
                     {"texts", CellKind::Number},
                     {"memo", CellKind::Text}};
    for (const auto& [code, e] : book) {
        const std::string segments = std::to_string(e.segments), lineCount = std::to_string(e.lines),
                          texts = std::to_string(e.texts.size());
        std::string marks;
        if (e.changed) marks += "  " + std::to_string(e.changed) + " changed";
        if (e.lost) marks += "  " + std::to_string(e.lost) + " lost";
        // A code longer than 34 characters is cut in the row only; the record below has it whole.
        table.rows.push_back({inWidth(code, 34) + inWidth(counted(e.segments, "segment"), 16) +
                              inWidth(counted(e.lines, "line"), 14) + counted(e.texts.size(), "text") + marks});
        if (!e.memo.empty()) table.rows.push_back({"    Memo: " + e.memo});
        table.records.push_back({code, segments, lineCount, texts, e.memo});
    }
    return table;
}

namespace {

// What two codes share over all texts. `pairs` counts overlapping codings, so two codings of one
// code within a single coding of the other make 2, while `lines` counts their common lines once.
struct CodePair {
    std::uint64_t pairs = 0, lines = 0;
    std::set<std::size_t> texts;
};

using Span = std::pair<std::uint64_t, std::uint64_t>;  // first and last line

// The lines of the spans together, each once.
std::uint64_t linesOfUnion(std::vector<Span> spans) {
    // Sorted by first line, the spans can be swept once, with `reached` the last line counted so
    // far. For 1-5 and 3-8 the first adds 5, the second starts at 6 and adds 3: 8 lines. A span
    // inside an earlier one adds nothing, and the max below keeps it from pulling `reached` back.
    std::sort(spans.begin(), spans.end());
    std::uint64_t lines = 0, reached = 0;
    for (const auto& [first, last] : spans) {
        const std::uint64_t from = std::max(first, reached + 1);
        if (from <= last) lines = saturatingAdd(lines, last - from + 1);
        reached = std::max(reached, last);
    }
    return lines;
}

// The codings of one text that have lines in it, as spans, in line order.
std::vector<std::pair<Span, const Coding*>> spansOf(const CodedText& text) {
    // The pointers lead into text.codings, so the spans are good only while that list stands
    // unchanged.
    std::vector<std::pair<Span, const Coding*>> spans;
    for (const Coding& c : text.codings)
        if (c.mark != CodingMark::Lost && linesWithin(c, text.lineCount) > 0)
            spans.push_back({{c.first, std::min(c.last, text.lineCount)}, &c});
    // The order by first line is what lets cooccurrenceTable stop its inner loop early.
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return spans;
}

}  // namespace

ResultTable cooccurrenceTable(const std::vector<CodedText>& coded, const std::string& pattern) {
    std::map<std::pair<std::string, std::string>, CodePair> found;
    for (std::size_t t = 0; t < coded.size(); ++t) {
        const auto spans = spansOf(coded[t]);
        std::map<std::pair<std::string, std::string>, std::vector<Span>> shared;
        // With spans in order of first line, the first j that starts after span i ends rules out
        // all later ones too. Each overlapping pair is met once, as j is always beyond i.
        for (std::size_t i = 0; i < spans.size(); ++i)
            for (std::size_t j = i + 1; j < spans.size() && spans[j].first.first <= spans[i].first.second; ++j) {
                const std::string &a = spans[i].second->code, &b = spans[j].second->code;
                // Overlapping codings of the same code make no pair.
                if (a == b || !(matchesWildcards(pattern, a) || matchesWildcards(pattern, b))) continue;
                // The smaller code goes first, so a pair counts under one key whichever coding
                // starts earlier.
                const auto key = a < b ? std::pair{a, b} : std::pair{b, a};
                CodePair& pair = found[key];
                ++pair.pairs;
                pair.texts.insert(t);
                // Span j starts no earlier than i, so the common lines run from j's first to the
                // earlier end: 2-6 and 4-9 share 4-6.
                shared[key].push_back({spans[j].first.first, std::min(spans[i].first.second, spans[j].first.second)});
            }
        for (auto& [key, lines] : shared) found[key].lines = saturatingAdd(found[key].lines, linesOfUnion(lines));
    }
    std::vector<std::pair<std::pair<std::string, std::string>, CodePair>> rows(found.begin(), found.end());
    // Stable over the map's order, so pairs with equal counts stay sorted by their codes.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.pairs > b.second.pairs; });
    ResultTable table;
    table.heading = rows.empty() ? "No codes share a line in " + counted(coded.size(), "text")
                                 : "CO-OCCURRENCE  " + counted(rows.size(), "pair") + " of codes in " +
                                       counted(coded.size(), "text");
    table.columns = {{"code_a", CellKind::Text},
                     {"code_b", CellKind::Text},
                     {"pairs", CellKind::Number},
                     {"lines", CellKind::Number},
                     {"texts", CellKind::Number}};
    for (const auto& [codes, pair] : rows) {
        table.rows.push_back({inWidth(codes.first, 20) + " " + inWidth(codes.second, 20) + " " + inWidth(counted(pair.pairs, "pair"), 12) +
                              inWidth(counted(pair.lines, "line"), 12) + counted(pair.texts.size(), "text")});
        table.records.push_back({codes.first, codes.second, std::to_string(pair.pairs), std::to_string(pair.lines),
                                 std::to_string(pair.texts.size())});
    }
    return table;
}

}  // namespace kx
