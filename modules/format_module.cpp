// FORMAT: a text re-flowed to a width and written beside it; any text shown
// with its line numbers.
#include "analysis/reflow.h"
#include "analysis/result_format.h"
#include "analysis/text_set.h"
#include "console/utf8_lines.h"
#include "host/host_names.h"
#include "modules/line_entry.h"
#include "modules/module_entries.h"
#include "modules/modules.h"
#include "modules/numbered_text.h"
#include "modules/result_viewer.h"
#include "modules/result_writing.h"

namespace kx {
namespace {

std::size_t askWidth(ModuleContext& ctx) {
    EntryRequest request{"Width, 20 to 79:", "", std::to_string(REFLOW_DEFAULT_WIDTH)};
    for (;;) {
        const Text typed = enterLine(ctx, MENU_ENTRY, request);
        // Two characters at most, digits only. "7a" becomes 0 and "15" stays 15; both fall below
        // the minimum and are asked for again.
        const bool digits = typed.size() <= 2 && typed.find_first_not_of("0123456789") == Text::npos;
        const std::size_t width = digits ? std::stoul(typed) : 0;
        // The limits tested are the constants, while the prompt and the message spell out 20 and
        // 79; a changed limit has to be changed in all these places.
        if (width >= REFLOW_MIN_WIDTH && width <= REFLOW_MAX_WIDTH) return width;
        request.message = "Type a width from 20 to 79";
    }
}

// The input's name with ".fmt", beside it.
Text besideWithExtension(const NamedText& text, const Text& extension) {
    Text path = shownName(text.path);
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // The dot counts only after the first character of the file name. "/a/b.txt" gives "/a/b.fmt";
    // "/a/.rc" keeps its name and becomes "/a/.rc.fmt"; in "/a.d/text" the dot belongs to the
    // folder and is left alone.
    if (dot != Text::npos && dot > (slash == Text::npos ? 0 : slash + 1)) path.resize(dot);
    return path + extension;
}

std::vector<std::string> reflowed(const std::vector<std::string>& lines, std::size_t width) {
    std::vector<std::string> out;
    Reflow reflow(width, [&out](std::string_view line) { out.emplace_back(line); });
    for (const std::string& line : lines) reflow.add(line);
    // Without it the last lines, held back for more words, would be missing.
    reflow.finish();
    return out;
}

std::string fileBytes(const std::vector<std::string>& lines, TextForm form) {
    ResultTable table;
    for (const std::string& line : lines) table.rows.push_back({line});
    std::string bytes;
    // Goes through writeTable so that the file gets the encoding and line ends of the form passed
    // in, here the input's.
    writeTable(table, TableForm::Text, form, [&bytes](std::string_view part) { bytes.append(part); });
    return bytes;
}

void formatText(ModuleContext& ctx) {
    const NamedText text = askOneText(ctx, "Text to format:");
    const std::size_t width = askWidth(ctx);
    const Text output = enterLine(ctx, MENU_ENTRY, {"Write it to:", "", besideWithExtension(text, ".fmt")});
    // Asked before the text is read and re-flowed; a refusal leaves the existing file untouched.
    if (!confirmReplace(ctx, MENU_ENTRY, output)) throw BackToMenu{};
    // The input is in memory before the output is written, so the two may be the same file.
    const NumberedLines input = readNumberedLines(ctx, text);
    const std::vector<std::string> lines = reflowed(input.lines, width);
    const std::string bytes = fileBytes(lines, input.form);
    const WriteOutcome outcome = writeOrRescue(ctx, output, [&bytes](const ByteSink& sink) { sink(bytes); });
    // A failed write does not end the command: its reason is shown first, then the re-flowed lines
    // appear in the viewer, from where they can be written again. On success the outcome becomes
    // the viewer's status instead.
    if (!outcome.written) showMessage(ctx, MENU_ENTRY, outcome.status);
    std::string heading = "FORMAT  " + encodeUtf8Line(output) + "  width " + std::to_string(width) + "  " +
                          counted(lines.size(), "line");
    ViewerSetup setup{WRITE_HELP, resultName(encodeUtf8Line(output), "lst"), input.form};
    viewResults(ctx, numberedTable(std::move(heading), lines), setup, outcome.written ? outcome.status : "");
}

void showNumbered(ModuleContext& ctx) {
    const NamedText text = askOneText(ctx, "Text to show:");
    const NumberedLines input = readNumberedLines(ctx, text);
    std::string heading = text.label + "  " + counted(input.lines.size(), "line");
    // input.form goes along so that a listing written from the viewer can follow the text's own
    // form.
    ViewerSetup setup{WRITE_HELP, resultName(text.label, "lst"), input.form};
    viewResults(ctx, numberedTable(std::move(heading), input.lines), setup);
}

}  // namespace

ModuleDefinition formatModule() {
    return {"FORMAT", {{"<1> Format a text", formatText}, {"<2> Show a text with line numbers", showNumbered}}};
}

}  // namespace kx
