#pragma once
// Helpers for the tests of the analyses: the engine, words of a text, and
// runs over files written in a fresh folder.
#include <string>
#include <utility>
#include <vector>

#include "analysis/engine_loader.h"
#include "analysis/result_table.h"
#include "analysis/word_options.h"
#include "console/code_page.h"
#include "console/utf8.h"

namespace kx::test {

// `utf8` in code page 437, or "" when a character has no code.
inline std::string codePage437(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = decodeUtf8(std::string_view(utf8).substr(i));
        if (step.codePoint < 0x80) {
            out.push_back(static_cast<char>(step.codePoint));
        } else {
            const auto code = codeOfCodePoint(step.codePoint);
            if (!code) return "";
            out.push_back(static_cast<char>(*code));
        }
        i += static_cast<std::size_t>(step.length);
    }
    return out;
}

// A run over the files named, each cited by its own name.
inline AnalysisRun runOver(const std::vector<std::string>& files, unsigned threads = 1) {
    AnalysisRun run;
    for (const std::string& f : files) run.texts.push_back({f, f});
    run.threads = threads;
    return run;
}

inline std::string tsvOf(const ResultTable& table) {
    std::string out;
    writeTsv(table, [&out](std::string_view part) { out.append(part); });
    return out;
}

inline std::string textFormOf(const ResultTable& table, TextForm form = {LineEnds::Lf, true}) {
    std::string out;
    writeTextForm(table, form, [&out](std::string_view part) { out.append(part); });
    return out;
}

}  // namespace kx::test
