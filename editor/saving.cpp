// Saving: the stamp that tells another program's write, the buffer written
// over its file or to a rescue copy, Escape's save and quit, and the notice of
// a rescue copy newer than the file loaded.
#include "editor/editor_steps.h"

#include <optional>
#include <vector>

#include "console/error_words.h"
#include "console/key_polling.h"
#include "console/number_text.h"
#include "console/utf8.h"
#include "settings/color_roles.h"

namespace kx {

// A name that reaches no file (empty, too long, through a missing folder)
// has no stamp: the save reports what is wrong with it, and the buffer stays.
FileStamp stampOnDisk(Console& console, const Text& name) {
    if (name.empty()) return {};
    try {
        return console.fileStamp(name);
    } catch (const RunError&) {
        return {};
    }
}

namespace {

// True when a file stands under `name` and it is not the one stamped `earlier`.
// A file removed meanwhile loses nothing when it is written again.
bool changedOnDisk(Console& console, const Text& name, const FileStamp& earlier) {
    const FileStamp now = stampOnDisk(console, name);
    return now.exists && now != earlier;
}

constexpr int OUTPUT_FILE = 5;

void closeOpenSlot(EditorState& s) {
    if (!s.insertSlotOpen) return;
    s.insertSlotOpen = false;
    if (s.nameEntry.empty())
        s.removeLine(s.currentLine + 1);
    else
        s.setTypedLine(s.currentLine + 1, storableText(s.nameEntry));
}

// Writes the buffer to the open output file.
void writeLines(Console& console, const EditorState& s) {
    if (s.textForm.byteOrderMark) console.writeText(OUTPUT_FILE, Text(UTF8_BYTE_ORDER_MARK));
    for (int i = 1; i <= s.lineCount; ++i) {
        if (s.line(i) != " ") console.writeText(OUTPUT_FILE, s.fileLine(i));
        if (s.textForm.lineEnds == LineEnds::Lf)
            console.writeText(OUTPUT_FILE, "\n");
        else
            console.writeLineEnd(OUTPUT_FILE);
    }
}

// Writes the buffer as writeBuffer does to a new private rescue copy for
// `fileName` (see Console::openRescue) and returns the copy's name.
Text writeRescue(Console& console, const EditorState& s) {
    console.openRescue(s.fileName, OUTPUT_FILE);
    writeLines(console, s);
    return console.closeRescue(OUTPUT_FILE);
}

}  // namespace

void writeBuffer(Console& console, const EditorState& s, const Text& name) {
    console.openOutput(name, OUTPUT_FILE);
    writeLines(console, s);
    console.closeAllFiles();
}

void saveOnHangUp(EditorContext& ed) {
    EditorState& s = ed.state;
    if (s.longFile == 1) return;
    closeOpenSlot(s);
    writeRescue(ed.console, s);
}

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
    return key::codeOf(key) == control::ESCAPE;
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
// report, its reason in plain words, where the rescue copy went (the one the failed save wrote, if it
// did), and waits for a key.
void reportFailedSave(EditorContext& ed, const RunError& error) {
    ed.console.abandonFiles();
    const std::optional<Text> rescued = error.rescued.empty() ? rescueBuffer(ed) : error.rescued;
    std::vector<Text> lines{errorReportText(error), plainErrorWords(error)};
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

namespace {

constexpr int NOTICE_ROW = 7;
constexpr int NOTICE_COLUMN = 10;

}  // namespace

void noticeNewerRescue(EditorContext& ed) {
    if (ed.state.menuChoice == NEW_FILE) return;
    Console& c = ed.console;
    const auto copy = c.newerRescueCopy(ed.state.fileName);
    if (!copy) return;
    setPromptColors(c, ed.settings);
    c.locate(NOTICE_ROW, NOTICE_COLUMN);
    c.printText("Rescue copy " + *copy + " is newer than this file");
    setMenuColors(c, ed.settings);
    pollKey(c);
}

}  // namespace kx
