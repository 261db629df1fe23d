#pragma once
// What counts as a word in an analysis, and the texts it runs over.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/file_services.h"
#include "console/text_input.h"

namespace kx {

struct WordOptions {
    bool caseCounts = false;
    bool numbers = false;
    bool fullFolding = false;            // Unicode's full case folding, not simple
    std::size_t minLength = 1;           // in characters
    std::vector<std::string> stopWords;  // UTF-8, as read from the stop list
    std::string stopList;                // its name as the user gave it, UTF-8; empty: none
};

// A text of a run: the name its references cite and the path it is read from
// ("-" is standard input).
struct NamedText {
    std::string label;
    std::string path;
};

struct AnalysisRun {
    std::vector<NamedText> texts;
    WordOptions words;
    unsigned threads = 1;
    // The least text counted on a thread of its own: a thread more for
    // less costs more in starting it and in the system's memory maps than
    // it counts.
    std::uint64_t bytesAThread = 192 * 1024;
    // Called between texts with the number read so far; false breaks off.
    std::function<bool(std::size_t read, std::size_t of)> progress{};
};

// A text that gave nothing: binary, or unreadable with its reason.
struct TextProblem {
    std::string label;
    std::string reason;
};

struct RunReport {
    std::vector<TextProblem> problems;
    std::size_t textsRead = 0;
    bool brokenOff = false;
    TextForm firstForm{LineEnds::Lf, true};  // of the first text read
};

// Reads a run's texts in order through `readText(index)`, which returns false
// when the user broke off within the text. Progress is asked between texts; a
// text that cannot be read is a problem of the report, and the others go on.
template <typename ReadText>
void forEachText(const AnalysisRun& run, RunReport& report, ReadText readText) {
    for (std::size_t i = 0; i < run.texts.size() && !report.brokenOff; ++i) {
        if (run.progress && !run.progress(i, run.texts.size())) {
            report.brokenOff = true;
            break;
        }
        try {
            report.brokenOff = !readText(i);
        } catch (const ReadFailure& failure) {
            report.problems.push_back({run.texts[i].label, failure.reason});
        }
    }
}

// The words of a stop-list file, read with the word rules. Throws ReadFailure,
// also for a binary file.
std::vector<std::string> readStopList(const std::string& path);

// The number of CPUs this process may run on (sched_getaffinity), at least 1.
unsigned usableCpus();

}  // namespace kx
