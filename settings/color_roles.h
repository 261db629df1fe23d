#pragma once
// The colour roles every screen uses; each sets text, background and border together.
#include "console/console.h"
#include "settings/settings.h"

namespace kx {

inline void setMenuColors(Console& c, const Settings& s, Where w = Where::current()) {
    c.setColor(s.menuTextColor, s.menuBackColor, s.borderColor, w);
}
inline void setPromptColors(Console& c, const Settings& s, Where w = Where::current()) {
    c.setColor(s.promptTextColor, s.promptBackColor, s.borderColor, w);
}
inline void setControlKeyColors(Console& c, const Settings& s, Where w = Where::current()) {
    c.setColor(s.controlKeyTextColor, s.controlKeyBackColor, s.borderColor, w);
}
// The editor's current line: the menu colours reversed.
inline void setHighlightColors(Console& c, const Settings& s, Where w = Where::current()) {
    c.setColor(s.menuBackColor, s.menuTextColor, s.borderColor, w);
}

}  // namespace kx
