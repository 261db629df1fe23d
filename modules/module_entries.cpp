/*
 * Asks for what an analysis works on and builds the run from it. Each question goes through
 * askUntilAccepted with a function that checks the typed line and stores its result; a
 * TextSetFault from it brings the entry back with the reason. Answers that last are kept in
 * ctx.inForce, which the panel shows and analysisRun copies into the run's word options. The run
 * reports back through a shared Progress, whose false answer breaks it off.
 */
#include "modules/module_entries.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "analysis/text_set.h"
#include "console/text_files.h"
#include "console/utf8_lines.h"
#include "modules/line_entry.h"
#include "modules/module_host.h"
#include "modules/screen_text.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr auto PROGRESS_AFTER = std::chrono::milliseconds(200);
constexpr int LONGEST_MINIMUM = 99;
constexpr const char* TEXTS_PROMPT = "Texts (names or patterns, * and ?):";

}  // namespace

// The request is a copy, so that a fault can be put in its message for the next round. BackToMenu
// from enterLine is not caught here: it leaves the whole question before `accept` has seen a line.
void askUntilAccepted(ModuleContext& ctx, EntryRequest request, const std::function<void(const Text&)>& accept) {
    for (;;) {
        try {
            accept(enterLine(ctx, MENU_ENTRY, request));
            // Comes after `accept`, so that the panel already shows what was just stored.
            showInForce(ctx);
            return;
        } catch (const TextSetFault& fault) {
            request.message = fault.message;
        }
    }
}

namespace {

// The text being read, counted from 1, and the share of the texts' bytes
// read so far: "Reading texts: 1 of 1, 41%".
struct Progress {
    ModuleContext& ctx;
    std::uint64_t totalBytes;  // 0 when unknown: standard input
    // The byte count runs on from earlier reads, so the run's own share is measured from its value
    // here.
    std::uint64_t startBytes = textFiles().bytesReadSoFar();
    // Must stay below ctx: members are set in the order they are declared, and this one calls
    // ctx.now().
    std::chrono::steady_clock::time_point start = ctx.now();

    Text shown(std::size_t read, std::size_t of) const {
        // `read` counts finished texts: 0 of 3 shows "1 of 3", and 3 of 3 stays "3 of 3" instead
        // of going to 4.
        Text text = "Reading texts: " + std::to_string(std::min(read + 1, of)) + " of " + std::to_string(of);
        if (totalBytes == 0) return text;
        // Held to totalBytes so that the share stays within 100%, even if more is read than the
        // sizes promised. 830 of 2000 bytes give 41%, rounded down.
        const std::uint64_t done = std::min(textFiles().bytesReadSoFar() - startBytes, totalBytes);
        return text + ", " + std::to_string(done * 100 / totalBytes) + "%";
    }

    bool show(std::size_t read, std::size_t of) {
        // A short run leaves row 1 alone. True tells the analysis to go on.
        if (ctx.now() - start < PROGRESS_AFTER) return true;
        try {
            showProgress(ctx, shown(read, of));
            return true;
        } catch (const ProgramEnd&) {
            return false;  // Ctrl+Break: the run stops between texts, then the menu
        }
    }
};

}  // namespace

void showProgress(ModuleContext& ctx, const Text& text) {
    setControlKeyColors(ctx.console, ctx.settings);
    ctx.console.locate(1, 1);
    const Text shown = fitToWidth(text + "   Ctrl+Break breaks off", SCREEN_COLUMNS);
    ctx.console.printText(shown + Text(SCREEN_COLUMNS - shown.size(), ' '));
    // The run goes on working without polling for keys, so the row is pushed out now.
    ctx.console.flush();
}

void chooseTexts(ModuleContext& ctx) {
    askUntilAccepted(ctx, {TEXTS_PROMPT, ""}, [&](const Text& typed) {
        // Called for its fault alone: a line that names no texts throws before it is put in force.
        // The line is kept as typed, and textsInForce looks the texts up again.
        findTexts(typed, ctx.settings);
        ctx.inForce.texts = typed;
    });
}

namespace {

// A text set asked for, `kept` offered for Enter alone and set to what is typed.
std::vector<NamedText> askTextSet(ModuleContext& ctx, const Text& prompt, Text& kept) {
    EntryRequest request{prompt, ""};
    if (!kept.empty()) request.defaultValue = kept;
    std::vector<NamedText> texts;
    askUntilAccepted(ctx, request, [&](const Text& typed) {
        // Looked up before `kept` changes, so a fault leaves the former set on offer.
        texts = findTexts(typed, ctx.settings);
        kept = typed;
    });
    return texts;
}

}  // namespace

std::vector<NamedText> askTexts(ModuleContext& ctx) { return askTextSet(ctx, TEXTS_PROMPT, ctx.inForce.texts); }

std::vector<NamedText> askReferenceTexts(ModuleContext& ctx) {
    return askTextSet(ctx, "Reference texts (names or patterns, * and ?):", ctx.inForce.reference);
}

std::vector<NamedText> textsInForce(ModuleContext& ctx) {
    if (ctx.inForce.texts.empty()) chooseTexts(ctx);
    try {
        // Patterns are matched anew at each call, so files added or removed since the choice
        // count.
        return findTexts(ctx.inForce.texts, ctx.settings);
    } catch (const TextSetFault&) {
        chooseTexts(ctx);  // gone since it was chosen
        return findTexts(ctx.inForce.texts, ctx.settings);
    }
}

NamedText askOneText(ModuleContext& ctx, const Text& prompt) {
    NamedText found;
    askUntilAccepted(ctx, {prompt, ""}, [&](const Text& typed) {
        found = findOneText(typed, ctx.settings);
        ctx.inForce.texts = typed;
    });
    return found;
}

void chooseStopList(ModuleContext& ctx) {
    askUntilAccepted(ctx, {"Stop list file (None for no stop list):", ""}, [&](const Text& typed) {
        // These two spellings are the ones taken as no list; any other line is looked up as a
        // file.
        if (typed == "None" || typed == "none") {
            ctx.inForce.stopList.clear();
            ctx.inForce.stopWords.clear();
            return;
        }
        const NamedText list = findOneText(typed, ctx.settings);
        try {
            // The words come first and the name after them: a list that cannot be read leaves both
            // as they were. The ReadFailure is turned into a TextSetFault because that is what
            // askUntilAccepted catches and shows.
            ctx.inForce.stopWords = readStopList(list.path);
        } catch (const ReadFailure& failure) {
            throw TextSetFault{typed + ": " + failure.reason};
        }
        ctx.inForce.stopList = typed;
    });
}

std::uint64_t askNumber(ModuleContext& ctx, const Text& prompt, std::uint64_t low, std::uint64_t high, const Text& given) {
    std::uint64_t value = 0;
    const Text fault = "Type a number from " + std::to_string(low) + " to " + std::to_string(high);
    askUntilAccepted(ctx, {prompt, "", given}, [&](const Text& typed) {
        // At most 18 digits, so that stoull cannot overflow 64 bits. Anything else counts as 0,
        // which the range check turns away as long as `low` is at least 1. The default passes
        // through the same check.
        const bool digits = !typed.empty() && typed.size() <= 18 && typed.find_first_not_of("0123456789") == Text::npos;
        value = digits ? std::stoull(typed) : 0;
        if (value < low || value > high) throw TextSetFault{fault};
    });
    return value;
}

Window askWindow(ModuleContext& ctx) {
    Window window;
    const auto part = [](const Text& digits) -> std::size_t {
        // One past the longest window marks a part that is no number, so a single range check
        // below covers both cases. Three digits are enough for 100.
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != Text::npos) return LONGEST_WINDOW + 1;
        return std::stoul(digits);
    };
    askUntilAccepted(ctx, {"Window, words left,right:", "", "5,5"}, [&](const Text& typed) {
        const std::size_t comma = typed.find(',');
        window.left = comma == Text::npos ? LONGEST_WINDOW + 1 : part(typed.substr(0, comma));
        window.right = comma == Text::npos ? LONGEST_WINDOW + 1 : part(typed.substr(comma + 1));
        // "0,3" passes, while "0,0" is refused as a window without words. "5" has no comma, and in
        // "1,2,3" the right part is "2,3", so both are refused too.
        if (window.left > LONGEST_WINDOW || window.right > LONGEST_WINDOW || window.left + window.right == 0)
            throw TextSetFault{"Type words left and right, 0 to 100: 5,5"};
    });
    return window;
}

void chooseMinimumLength(ModuleContext& ctx) {
    const Text current = std::to_string(ctx.inForce.minimumLength);
    ctx.inForce.minimumLength = static_cast<int>(askNumber(ctx, "Minimum word length:", 1, LONGEST_MINIMUM, current));
}

void toggleNumbers(ModuleContext& ctx) { ctx.inForce.numbers = !ctx.inForce.numbers; }

void toggleLetterCase(ModuleContext& ctx) { ctx.inForce.caseCounts = !ctx.inForce.caseCounts; }

AnalysisRun analysisRun(ModuleContext& ctx, std::vector<NamedText> texts) {
    AnalysisRun run;
    run.texts = std::move(texts);
    run.words.minLength = static_cast<std::size_t>(ctx.inForce.minimumLength);
    run.words.stopWords = ctx.inForce.stopWords;
    run.words.stopList = encodeUtf8Line(ctx.inForce.stopList);
    run.words.numbers = ctx.inForce.numbers;
    run.words.caseCounts = ctx.inForce.caseCounts;
    std::uint64_t totalBytes = 0;
    for (const NamedText& text : run.texts) totalBytes += textFiles().sizeOf(text.path);
    // Shared because std::function copies what it holds. The clock and the byte count start here,
    // so the run should follow at once; Progress refers to ctx, which must outlive the run.
    auto progress = std::make_shared<Progress>(Progress{ctx, totalBytes});
    run.progress = [progress](std::size_t read, std::size_t of) { return progress->show(read, of); };
    return run;
}

void checkBrokenOff(const RunReport& report) {
    if (report.brokenOff) throw BackToMenu{};
}

Text skippedTexts(const RunReport& report) {
    // The first problem opens the list with "Skipped: ", later ones follow a comma; without
    // problems it stays empty.
    Text skipped;
    for (const TextProblem& problem : report.problems)
        skipped += (skipped.empty() ? "Skipped: " : ", ") + cellsOfUtf8(problem.label) + " (" + problem.reason + ")";
    return skipped;
}

}  // namespace kx
