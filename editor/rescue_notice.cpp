/*
 * Looks for a newer rescue copy of a loaded file and, if there is one, names it and holds the
 * program until a key is typed.
 */
#include "editor/rescue_notice.h"

#include "console/key_polling.h"
#include "settings/color_roles.h"

namespace kx {

namespace {

// Below rows 4 and 5, where enterFileName leaves its prompt and the name.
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
