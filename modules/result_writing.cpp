#include "modules/result_writing.h"

#include "console/error_words.h"
#include "console/key_polling.h"
#include "modules/line_entry.h"
#include "modules/screen_text.h"
#include "settings/color_roles.h"

namespace kx {

bool confirmReplace(ModuleContext& ctx, const EntryPlace& place, const Text& name) {
    try {
        if (!ctx.console.fileStamp(name).exists) return true;
    } catch (const RunError&) {
        return true;  // no file that could be replaced: the write says why it fails
    }
    clearEntryPlace(ctx, place);
    setPromptColors(ctx.console, ctx.settings);
    ctx.console.locate(place.promptRow, place.column);
    ctx.console.printText(fitToWidth(name + " exists.", place.width));
    ctx.console.locate(place.echoRow, place.column);
    ctx.console.printText(fitToWidth("Y replaces it, any other key keeps it", place.width));
    setMenuColors(ctx.console, ctx.settings);
    const Text key = pollKey(ctx.console);
    return key == "y" || key == "Y";
}

WriteOutcome writeOrRescue(ModuleContext& ctx, const Text& name, const FileBytes& made) {
    Console& c = ctx.console;
    try {
        writeWholeFile(c, name, made);
        ctx.inForce.lastWritten = name;
        return {true, "Written: " + name};
    } catch (const RunError& error) {
        c.abandonFiles();
        // A device, a FIFO or a socket is no place for results, which stay
        // in the viewer: refused, and no copy made.
        const Text why = fileErrorReason(error);
        const Text reason = name + " NOT written (" + why + ")";
        if (why == NOT_A_REGULAR_FILE) return {false, reason};
        try {
            c.openRescue(name, OUTPUT_FILE);
            writeBytes(c, made);
            const Text rescue = c.closeRescue(OUTPUT_FILE);
            return {false, reason + ". Rescue copy: " + rescue};
        } catch (const RunError&) {
            c.abandonFiles();
            return {false, reason + ". No rescue copy could be written"};
        }
    }
}

Text writeResults(ModuleContext& ctx, const ResultTable& table, const Text& defaultName, TextForm form) {
    Text name;
    try {
        name = enterLine(ctx, VIEWER_ENTRY, {"Write the results to:", "", defaultName});
    } catch (const BackToMenu&) {
        return "";
    }
    if (!confirmReplace(ctx, VIEWER_ENTRY, name)) return "Not written: " + name + " kept";
    // Made again for a rescue copy: a result of millions of rows is never held whole.
    const WriteOutcome outcome =
        writeOrRescue(ctx, name, [&](const ByteSink& sink) { writeTable(table, tableFormOfName(name), form, sink); });
    if (!outcome.written) showMessage(ctx, VIEWER_ENTRY, outcome.status);
    return outcome.written ? outcome.status : "NOT written: " + name;
}

}  // namespace kx
