/*
 * Puts a result table or ready bytes into a file through the console's file layer and tells in
 * words how it went. writeResults asks for a name, has confirmReplace settle what happens to an
 * existing file, builds the bytes in memory and hands them to writeOrRescue, which tries the name
 * itself and then a rescue copy. writeWholeFile lets a RunError through; writeOrRescue turns it
 * into a status text. Both attempts use the same file number, so the first must be closed or
 * abandoned before the second opens.
 */
#include "analysis/result_writing.h"

#include "analysis/line_entry.h"
#include "analysis/screen_text.h"
#include "console/key_polling.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr int OUTPUT_FILE = 5;

void writeBytes(Console& console, const std::string& bytes) {
    // The bytes go out in pieces of at most MAX_TEXT, the last one often shorter. Empty bytes make
    // no call at all.
    for (std::size_t at = 0; at < bytes.size(); at += MAX_TEXT)
        console.writeText(OUTPUT_FILE, bytes.substr(at, MAX_TEXT));
}

}  // namespace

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

Text reasonOfError(int code) {
    switch (code) {
        case FILE_NOT_FOUND: return "not found";
        case PATH_NOT_FOUND: return "its folder is not found";
        case ACCESS_DENIED: return "refused";
        case DISK_FULL: return "the disk is full";
        case DISK_WRITE_PROTECTED: return "the disk is read-only";
        case BAD_FILE_NAME: return "no name";
        default: return "error " + std::to_string(code);
    }
}

void writeWholeFile(Console& console, const Text& name, const std::string& bytes) {
    console.openOutput(name, OUTPUT_FILE);
    writeBytes(console, bytes);
    console.closeAllFiles();
}

WriteOutcome writeOrRescue(ModuleContext& ctx, const Text& name, const std::string& bytes) {
    Console& c = ctx.console;
    try {
        writeWholeFile(c, name, bytes);
        // Set only after the close has gone through, so a failed write leaves the earlier name in
        // force.
        ctx.inForce.lastWritten = name;
        return {true, "Written: " + name};
    } catch (const RunError& error) {
        // Gives up the failed output first, because openRescue takes the same file number.
        c.abandonFiles();
        const Text reason = name + " NOT written (" + reasonOfError(error.code) + ")";
        try {
            const Text rescue = c.openRescue(name, OUTPUT_FILE);
            writeBytes(c, bytes);
            c.closeAllFiles();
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
    std::string bytes;
    const ByteSink sink = [&bytes](std::string_view part) { bytes.append(part); };
    if (namesTsv(name))
        writeTsv(table, sink);
    else
        writeTextForm(table, form, sink);
    const WriteOutcome outcome = writeOrRescue(ctx, name, bytes);
    // The entry's rows show the full status with the reason and the rescue copy's name; the viewer
    // gets only the short form below.
    if (!outcome.written) showMessage(ctx, VIEWER_ENTRY, outcome.status);
    return outcome.written ? outcome.status : "NOT written: " + name;
}

}  // namespace kx
