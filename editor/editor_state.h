#pragma once
// The whole state of one editor run: the line buffer and where the user is in it,
// the file, the pending insertion, the last search, and the key-by-key entry;
// and the context every editor step works with.
#include <vector>

#include "console/console.h"
#include "console/file_services.h"
#include "console/text.h"
#include "console/utf8_lines.h"
#include "settings/settings.h"

namespace kx {

constexpr int MAX_LINES = 2000;        // a file with more lines is a long file
constexpr int BUFFER_CAPACITY = 2001;  // the most lines loading stores
constexpr int TEXT_ROWS = 16;          // lines shown, screen rows 2..17
constexpr int PAGE_STEP = 15;          // lines moved by PAGE UP and PAGE DOWN

inline const Text NEW_FILE = "1";  // `menuChoice` of a new file
inline const Text INSERT_PENDING = "RR";
inline const Text FOUND = "yes";
inline const Text NOT_FOUND = "no";

struct EditorState {
    // Slots 1..lineCount hold the text; slot 0 is never part of it.
    std::vector<Text> lineBuffer = std::vector<Text>(BUFFER_CAPACITY + 1);
    // Beside each slot of a UTF-8 text: what a loaded line keeps until the
    // user replaces or deletes it (its bytes and placeholder cells, where its
    // codes cannot say them). Made at the first line that keeps anything:
    // most texts have none, and the slots are many pages.
    std::vector<KeptLine> keptLines;
    int lineCount = 0;
    int currentLine = 0;
    int topLine = 0;
    int longFile = 0;
    Text fileName;
    // The file on disk when it was named (loaded, for an existing file): a
    // different stamp at the save means another program wrote it meanwhile.
    FileStamp diskStamp;
    // How the loaded file's lines end and how its text is encoded; a new file
    // has CR LF lines.
    TextForm textForm;
    Text menuChoice;
    Text insertPending;
    Text searchTerm;
    Text searchResult;

    // The key-by-key entry shared by the file-name entry and the dialogues.
    Text nameEntry;
    int nameKeyCode = 0;

    // Set while an insertion pass holds an opened slot after the current line.
    bool insertSlotOpen = false;

    Text& line(int i) { return lineBuffer[static_cast<std::size_t>(i)]; }
    const Text& line(int i) const { return lineBuffer[static_cast<std::size_t>(i)]; }
    KeptLine& kept(int i);
    const KeptLine& kept(int i) const;
    // Line `i` keeps nothing (again).
    void dropKept(int i);
    // Line `i` becomes a line the user typed: nothing of a loaded line stays with it.
    void setTypedLine(int i, Text text);
    // Line `i` as the file holds it: the UTF-8 of a UTF-8 text, its bytes as
    // loaded where it kept them.
    Text fileLine(int i) const;

    // One more line; the lines after `after` move down one slot, and the slot
    // after it keeps a copy of line `after` until it is filled.
    void openSlotAfter(int after);
    // Line `i` goes; the lines after it move up one slot.
    void removeLine(int i);
};

// What every editor step works with: the console, the settings read at start-up
// and the editor state.
struct EditorContext {
    Console& console;
    const Settings& settings;
    EditorState& state;
};

}  // namespace kx
