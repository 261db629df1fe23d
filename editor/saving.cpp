#include "editor/save_and_quit.h"

#include <optional>
#include <vector>

#include "console/key_polling.h"
#include "console/number_text.h"
#include "editor/disk_stamp.h"
#include "editor/editor_keys.h"
#include "editor/editor_texts.h"
#include "editor/redraw.h"
#include "editor/save.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

// Rows 18..21 blanked in prompt colours and 22..24 in menu colours, then
// `lines` from row 18 on in prompt colours; returns the next key typed.
Text showOnPromptRows(EditorContext& ed, const std::vector<Text>& lines) {
    Console& c = ed.console;
    setPromptColors(c, ed.settings);
    c.locate(18, 1);
    c.printText(Text(4 * SCREEN_COLUMNS, ' '));
    setMenuColors(c, ed.settings);
    c.printText(Text(3 * SCREEN_COLUMNS, ' '));
    setPromptColors(c, ed.settings);
    c.locate(18, 1);
    for (const Text& line : lines) c.printLine(line);
    setMenuColors(c, ed.settings);
    return pollKey(c);
}

// Another program wrote the file: only a second Escape writes over it.
bool confirmedOverwrite(EditorContext& ed) {
    const Text key = showOnPromptRows(ed, {edtext::CHANGED_ON_DISK, edtext::OVERWRITE_PROMPT});
    return edkey::codeOf(key) == edkey::ESCAPE;
}

// The buffer in a rescue copy; its name, or nothing when no copy could be written.
std::optional<Text> rescueBuffer(EditorContext& ed) {
    try {
        return writeRescue(ed.console, ed.state);
    } catch (const RunError&) {
        ed.console.abandonFiles();
        return std::nullopt;
    }
}

// The save failed: the buffer stays, and the editing screen shows the error
// report, where the rescue copy went (the one the failed save wrote, if it
// did), and waits for a key.
void reportFailedSave(EditorContext& ed, const RunError& error) {
    ed.console.abandonFiles();
    const std::optional<Text> rescued = error.rescued.empty() ? rescueBuffer(ed) : error.rescued;
    std::vector<Text> lines{errorReportText(error)};
    if (!error.note.empty()) lines.push_back(error.note);
    lines.push_back(rescued ? edtext::NOT_SAVED_RESCUED + *rescued : edtext::NOT_SAVED_NO_RESCUE);
    lines.push_back(edtext::SAVE_AGAIN_PROMPT);
    redrawTextRows(ed);
    showOnPromptRows(ed, lines);
}

// True when the buffer is on disk. A failed save that changed the file
// leaves its stamp as the one to compare with: the retry must not warn.
bool saved(EditorContext& ed) {
    try {
        writeBuffer(ed.console, ed.state, ed.state.fileName);
        return true;
    } catch (const RunError& error) {
        if (auto own = ed.console.ownWriteStamp(ed.state.fileName)) ed.state.diskStamp = *own;
        reportFailedSave(ed, error);
        return false;
    }
}

}  // namespace

void saveAndQuit(EditorContext& ed) {
    Console& c = ed.console;
    EditorState& s = ed.state;
    if (s.longFile != 1 && changedOnDisk(c, s.fileName, s.diskStamp) && !confirmedOverwrite(ed)) return;
    c.clearScreen();
    const bool done = s.longFile == 1 || saved(ed);
    c.clearScreen();
    if (done) c.endProgram();
}

}  // namespace kx
