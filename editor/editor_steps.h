#pragma once
// What the editor's files offer each other (and the tests): the screen texts
// they share, and each file's steps, in the order the files follow the run.
#include <functional>

#include "commandbar/command_bar.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/text.h"
#include "editor/editor_state.h"

// The editor's screen texts, exact to the last blank.
namespace kx::edtext {

inline const Text MENU_TITLE = "EDIT MENU";
inline const Text NEW_FILE_CHOICE = "<1> Enter New File";
inline const Text EXISTING_FILE_CHOICE = "<2> Edit Existing File";
inline const Text CHOICE_PROMPT = "Press Choice Number";
inline const Text NAME_PROMPT = "Enter name of file";
inline const Text FIRST_LINE_PROMPT = "Enter first line";

inline const Text EDIT_FUNCTIONS = "EDIT FUNCTIONS: INSERT a line      DELETE a line       BACKSPACE:replace a line ";
inline const Text LONG_FILE = "LONG FILE: Edit Fuctions not working" + Text(44, ' ');
inline const Text DOWN_HELP = ":down a line   ";
inline const Text UP_HELP = ":up a line   ";
inline const Text SEARCH_DOWN_HELP = " search down  ";
inline const Text SEARCH_UP_HELP = " search up              ";
inline const Text PAGE_HELP = "END of file     HOME:top of file   PAGE UP:screen up   PAGE DOWN:screen  down   ";
inline const Text QUIT_HELP = "ESC:quit/save" + Text(67, ' ');

inline const Text REPLACE_PROMPT = "Enter replacement for ";
inline const Text SEARCH_PROMPT = "Enter term to search";
inline const Text SEARCH_END_PROMPT = "Press ESCAPE to end search";
inline const Text NOT_FOUND_ABOVE = " not found above highlighted line";
inline const Text NOT_FOUND_BELOW = " not found below highlighted line";
inline const Text INSERT_PROMPT = "Enter line to insert after ";
inline const Text INSERT_END_PROMPT = "Press ESCAPE to end insertion";

inline const Text CHANGED_ON_DISK = "File changed on disk since editing began";
inline const Text OVERWRITE_PROMPT = "Press ESCAPE to save over it, any other key to go on editing";
inline const Text NOT_SAVED_RESCUED = "File NOT saved. Rescue copy: ";
inline const Text NOT_SAVED_NO_RESCUE = "File NOT saved. No rescue copy could be written";
inline const Text SAVE_AGAIN_PROMPT = "Press any key to go on editing; then ESC tries the save again";

}  // namespace kx::edtext

namespace kx {

// ---- file_loading.cpp: the EDIT MENU and loading an existing file

// Draws the EDIT MENU afresh and polls until `menuChoice` is "1" or "2".
// A command key goes to the command bar, which does not come back here.
void runEditMenu(EditorContext& ed, const CommandHost& host);

// Reads `fileName` whole lines at a time, at most BUFFER_CAPACITY of them, each
// ended as the file's form says (a Unix text file's lines end at every LF). A
// UTF-8 text's lines hold its characters as code page 437 codes, and the lines
// that codes cannot say keep their bytes (see decodeUtf8Line). A file the
// buffer cannot hold faithfully (more than MAX_LINES lines, a line of more
// characters than the text limit, a Ctrl+Z before the last byte) is a long
// file and is never written. `diskStamp` becomes the stamp of the file read.
void loadFile(EditorContext& ed);

// ---- entries.cpp: the key-by-key entries and dialogues

// Reads the name key by key until Enter and sets `fileName`. Every one-character
// key but Backspace and Enter, Escape and Control letters included, joins the
// name, up to MAX_ENTRY_TEXT characters; a key beyond them beeps. A new
// file's name cannot be empty: Enter alone beeps and keeps the entry.
void enterFileName(EditorContext& ed);

// A new file's name may go on when it names no file, or an existing file and
// the user types Y to the question "<name> exists: Y replaces it when you
// save, any other key types another name" in place of the name prompt. A name
// that cannot be a file to write (a folder, a device, a missing folder) is
// refused with its reason until a key comes. False: the name is typed again.
bool newNameAccepted(EditorContext& ed);

// A new file: its first line, the whole typed line, becomes line 1, with
// insertion pending after it.
void takeFirstLine(EditorContext& ed);

struct DialogResult {
    Text text;   // what was typed
    int endKey;  // Enter (13) or Escape (27)
};

// The key-by-key entry of the search and insertion dialogues in rows 18..24.
// Polls until Enter or Escape, drawing the caller's prompt rows (in prompt
// colours) and the echo on row 22 on every pass. `nameEntry` keeps the ending key.
// The text takes MAX_ENTRY_TEXT characters; a key beyond them beeps.
DialogResult dialogEntry(EditorContext& ed, const std::function<void()>& drawPrompt);

// ---- editing_screen.cpp: the editing screen, its key loop and movement

// Never returns: the program ends on Escape, Ctrl+Break or an error stop. When
// the terminal goes away the buffer is rescued first (saveOnHangUp).
[[noreturn]] void runEditingScreen(EditorContext& ed);

// Row 25 blanked, then the 16 text rows from `topLine`, one row per line, the
// current line's text highlighted. An empty line that is drawn is stored as
// one blank.
void redrawTextRows(EditorContext& ed);

// The cells `line` shows in at most `width` cells (shown lines are cut there,
// with CUT_MARK last): a tab as blanks up to the next multiple of TAB_WIDTH,
// another code the print rules act on as a placeholder cell. The text itself
// stays as it is.
Text shownLine(const Text& line, int width);

// The movement keys, as changes of `currentLine` and `topLine`. Down and Up
// return true when they ran into an end of the buffer (the editor beeps).
bool moveDown(EditorState& s);
bool moveUp(EditorState& s);
void moveToTop(EditorState& s);
void moveToEnd(EditorState& s);
void pageUp(EditorState& s);
void pageDown(EditorState& s);

// ---- line_operations.cpp: Ins, Del and Backspace on the current line

// One insertion pass: the typed line goes after the current line and becomes
// the current line, with `insertPending` set so that the next pass follows the
// redraw. Escape on an empty entry ends the insertion; so does a buffer of
// MAX_LINES lines, with a beep.
void insertOneLine(EditorContext& ed);

// Removes the current line; on an empty buffer it only beeps.
void deleteLine(EditorContext& ed);

// Replaces the current line's text with the whole typed line of a line entry.
void replaceLine(EditorContext& ed);

// ---- search.cpp: search up (Left arrow) and down (Right arrow) for a typed term

// The nearest line above (below) the current one that holds the term among its
// shown characters (never in a placeholder cell of a UTF-8 text) becomes the
// current line, shown on the last text row. A miss changes nothing on screen and
// is reported by the next search dialogue.
void searchUp(EditorContext& ed);
void searchDown(EditorContext& ed);

// ---- saving.cpp: the disk stamp, writing the buffer, the rescue and its notice

// The stamp of the file `name` names now; a name that reaches no file has none.
FileStamp stampOnDisk(Console& console, const Text& name);

// Writes lines 1..lineCount to `name`, a line of one blank as an empty line,
// each ended with CR LF, or with LF in a Unix text file. A UTF-8 text is
// written as UTF-8: a loaded line the user left alone as its bytes, its
// byte-order mark first. The file layer writes beside the target and renames
// it over only once everything is on disk, so a failed write leaves the old
// file as it was.
void writeBuffer(Console& console, const EditorState& s, const Text& name);

// The terminal is gone: the buffer goes to a new private rescue copy,
// "<fileName>.save" beside the file or the next free number, never over the
// file nor over an older copy; a long file is not written. An insertion in progress counts
// as ended by Escape: its typed text is kept as a line, an empty entry is dropped.
void saveOnHangUp(EditorContext& ed);

// Escape on the editing screen: writes the buffer over the file (never a long
// file) and ends the program.
// Returns, to go on editing, when the file changed on disk since editing began
// and the user did not confirm with a second Escape, or when the save failed:
// the buffer is kept, a rescue copy written where possible and the failure
// shown: the error report and its plain words (with the file layer's note,
// if any), where the rescue copy went, and that Escape tries again.
void saveAndQuit(EditorContext& ed);

// For a loaded file (choice "2"), shows "Rescue copy <name> is newer than
// this file" under the file name, in prompt colours, and waits for a key;
// nothing when there is no such copy: the one hint that work was rescued.
void noticeNewerRescue(EditorContext& ed);

}  // namespace kx
