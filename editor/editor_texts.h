/*
 * Holds the wording of the menu, prompts, key help and save messages, with the padding built into
 * the texts that must fill a screen row.
 */
#pragma once
// The editor's screen texts, exact to the last blank.
#include "console/text.h"

namespace kx::edtext {

inline const Text MENU_TITLE = "EDIT MENU";
inline const Text NEW_FILE_CHOICE = "<1> Enter New File";
inline const Text EXISTING_FILE_CHOICE = "<2> Edit Existing File";
inline const Text CHOICE_PROMPT = "Press Choice Number";
inline const Text NAME_PROMPT = "Enter name of file";
inline const Text FIRST_LINE_PROMPT = "Enter first line";

// Exactly 80 characters, as LONG_FILE is with 36 of text and 44 blanks: printHelpRows prints one
// or the other as a full row, and the next piece follows with no line break.
inline const Text EDIT_FUNCTIONS = "EDIT FUNCTIONS: INSERT a line      DELETE a line       BACKSPACE:replace a line ";
inline const Text LONG_FILE = "LONG FILE: Edit Fuctions not working" + Text(44, ' ');
// These four helps, their one-character key signs and two gaps of 5 make one row: 1 + 15 + 1 + 13
// + 5 + 1 + 14 + 5 + 1 + 24 = 80. One blank more or less shifts all the help after it.
inline const Text DOWN_HELP = ":down a line   ";
inline const Text UP_HELP = ":up a line   ";
inline const Text SEARCH_DOWN_HELP = " search down  ";
inline const Text SEARCH_UP_HELP = " search up              ";
inline const Text PAGE_HELP = "END of file     HOME:top of file   PAGE UP:screen up   PAGE DOWN:screen  down   ";
inline const Text QUIT_HELP = "ESC:quit/save" + Text(67, ' ');

inline const Text REPLACE_PROMPT = "Enter replacement for ";
inline const Text SEARCH_PROMPT = "Enter term to search";
inline const Text SEARCH_END_PROMPT = "Press ESCAPE to end search";
// Starts with a blank because it is printed directly behind the search term.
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
