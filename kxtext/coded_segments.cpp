/*
 * Gathers the codings of several texts and hands them to the table builders for segments and for
 * co-occurring codes. Both public functions go through one loader, which differs for them in the
 * pattern it filters by and in whether it reads the lines. A text that cannot be read adds a
 * problem and sets `unreadable`, and the run goes on with the next.
 */
#include "kxtext/coded_segments.h"

#include "analysis/code_store.h"
#include "analysis/code_tables.h"
#include "analysis/text_reader.h"
#include "console/name_case.h"
#include "console/text_files.h"

namespace kx {

namespace {

// A long line may arrive in several pieces. `goesOn` remembers whether the last piece left its
// line open, so "ab" then "cd" becomes one line "abcd", and line indexes stay true to the text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    TextReader reader(openText(text));
    TextPiece piece;
    bool goesOn = false;
    while (reader.next(piece)) {
        if (goesOn)
            lines.back() += piece.text;
        else
            lines.emplace_back(piece.text);
        goesOn = piece.lineGoesOn;
    }
    return lines;
}


// The codings of each text, those whose code matches `pattern` kept, read
// and re-anchored in memory, never written; its lines read where `withLines`.
std::vector<CodedText> codedTexts(const std::string& pattern, const std::vector<std::string>& files, bool withLines,
                                  CodedSegments& result, std::vector<std::vector<std::string>>& lines) {
    std::vector<CodedText> coded;
    for (const std::string& file : files) {
        CodedText text{{file, file}, {}};
        std::vector<std::string> textLines;
        try {
            const LoadedCodings loaded = loadCodings(file, false);
            if (!loaded.place.notice.empty()) result.problems.push_back(loaded.place.notice);
            if (loaded.textChanged)
                result.problems.push_back(file + ": the text changed since it was coded; line numbers may have moved");
            if (loaded.reanchored) result.problems.push_back(file + ": " + reanchoringNotice(*loaded.reanchored));
            for (const Coding& c : loaded.file.codings)
                if (matchesWildcards(pattern, c.code)) text.codings.push_back(c);
            text.changed = loaded.textChanged;
            text.lineCount = loaded.lines.count;
            text.codeMemos = loaded.file.codeMemos;
            // Lines are read only for a text with a matching coding, which spares a second reading
            // of the others.
            if (withLines && !text.codings.empty()) textLines = linesOf(file);
        } catch (const CodeFileFault& fault) {
            result.problems.push_back(fault.message);
            result.unreadable = true;
        } catch (const ReadFailure& failure) {
            result.problems.push_back(file + ": " + failure.reason);
            result.unreadable = true;
            // The codings may already be filled when reading the lines fails; they are dropped so
            // that none is left without its lines.
            text.codings.clear();
        }
        coded.push_back(std::move(text));
        lines.push_back(std::move(textLines));
    }
    return coded;
}

}  // namespace

CodedSegments codedSegments(const std::string& pattern, const std::vector<std::string>& files) {
    CodedSegments result;
    std::vector<std::vector<std::string>> lines;
    const std::vector<CodedText> coded = codedTexts(pattern, files, true, result, lines);
    result.table = retrievalTable(pattern, coded, lines);
    return result;
}

CodedSegments codeCooccurrence(const std::string& pattern, const std::vector<std::string>& files) {
    CodedSegments result;
    std::vector<std::vector<std::string>> lines;
    // Every coding is loaded, since the partner of a matching code need not match itself; the
    // table applies `pattern` to the pairs.
    const std::vector<CodedText> coded = codedTexts("*", files, false, result, lines);
    result.table = cooccurrenceTable(coded, pattern);
    return result;
}

}  // namespace kx
