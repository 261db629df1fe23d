#include "kxtext/coded_segments.h"

#include "analysis/code_file.h"
#include "analysis/code_store.h"
#include "analysis/code_tables.h"
#include "analysis/text_reader.h"
#include "console/name_case.h"
#include "console/text_files.h"

namespace kx {

namespace {

// Where the modules keep a text's codings: beside it, else in the state folder.
std::string codeFileOf(const std::string& text) {
    const std::string beside = text + ".cod";
    if (textFiles().leadsAnywhere(beside)) return beside;
    const std::string kept = stateCodeFilePath(text, false);
    return !kept.empty() && textFiles().leadsAnywhere(kept) ? kept : "";
}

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

}  // namespace

CodedSegments codedSegments(const std::string& pattern, const std::vector<std::string>& files) {
    CodedSegments result;
    std::vector<CodedText> coded;
    std::vector<std::vector<std::string>> lines;
    for (const std::string& file : files) {
        CodedText text{{file, file}, {}};
        std::vector<std::string> textLines;
        try {
            const TextStamp stamp = stampOfText(file);  // the text itself must be readable
            const std::string codeFile = codeFileOf(file);
            if (!codeFile.empty()) {
                std::string bytes;
                forEachBlock(codeFile, [&bytes](std::string_view block) { bytes.append(block); });
                const std::optional<CodeFile> parsed = parseCodeFile(bytes);
                if (!parsed) {
                    result.problems.push_back(codeFile + ": not a code file");
                    result.unreadable = true;
                } else {
                    if (!(stamp == parsed->stamp))
                        result.problems.push_back(file + ": the text changed since it was coded; line numbers may have moved");
                    for (const Coding& c : parsed->codings)
                        if (matchesWildcards(pattern, c.code)) text.codings.push_back(c);
                }
            }
            if (!text.codings.empty()) textLines = linesOf(file);
        } catch (const ReadFailure& failure) {
            result.problems.push_back(file + ": " + failure.reason);
            result.unreadable = true;
            text.codings.clear();
        }
        coded.push_back(std::move(text));
        lines.push_back(std::move(textLines));
    }
    result.table = retrievalTable(pattern, coded, lines);
    return result;
}

}  // namespace kx
