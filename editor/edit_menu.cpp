/*
 * Shows the start menu and polls the keyboard until a file choice is made. The choice is left in
 * the editor state for the caller, while command keys are passed on to the command bar.
 */
#include "editor/edit_menu.h"

#include "editor/editor_keys.h"
#include "editor/editor_texts.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

bool isFileChoice(const Text& choice) { return choice == "1" || choice == "2"; }

void drawEditMenu(EditorContext& ed) {
    Console& c = ed.console;
    setMenuColors(c, ed.settings);
    c.clearScreen();
    drawFrameAndBar(c, ed.settings);
    drawMenuBox(c, ed.settings);
    setControlKeyColors(c, ed.settings);
    c.locate(1, 20);
    c.printLine(edtext::MENU_TITLE);
    setMenuColors(c, ed.settings);
}

void printMenuTexts(EditorContext& ed) {
    Console& c = ed.console;
    c.locate(7, 10);
    c.printLine(edtext::NEW_FILE_CHOICE);
    c.locate(9, 10);
    c.printLine(edtext::EXISTING_FILE_CHOICE);
    setPromptColors(c, ed.settings);
    c.locate(4, 10);
    c.printLine(edtext::CHOICE_PROMPT);
    setMenuColors(c, ed.settings);
}

}  // namespace

void runEditMenu(EditorContext& ed, const CommandHost& host) {
    drawEditMenu(ed);
    // A reference, so each reading lands in the state itself. A "1" or "2" already there ends the
    // menu without a key being read.
    Text& choice = ed.state.menuChoice;
    int menuKeyCode = 0;
    while (!isFileChoice(choice)) {
        printMenuTexts(ed);
        choice = ed.console.readKeyNoWait();
        // codeOf reads the first character, so it must not be given the empty text.
        if (!choice.empty()) menuKeyCode = edkey::codeOf(choice);
        if (isCommandCode(menuKeyCode)) {
            const int code = menuKeyCode;
            // Cleared before the call so that the same command cannot run again on a later pass.
            menuKeyCode = 0;
            runCommand(ed.console, host, code);
        }
        // An empty reading means no key and stays silent; otherwise the polling would beep on
        // every idle pass.
        if (!choice.empty() && !isFileChoice(choice)) ed.console.beep();
    }
}

}  // namespace kx
