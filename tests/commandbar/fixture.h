#pragma once
#include "settings/settings.h"

namespace kx::test {

// Distinct colours per role so every cell shows which role painted it.
inline Settings barSettings() {
    Settings s;
    s.menuTextColor = 15;
    s.menuBackColor = 1;
    s.promptTextColor = 0;
    s.promptBackColor = 3;
    s.controlKeyTextColor = 14;
    s.controlKeyBackColor = 4;
    s.borderColor = 2;
    s.editorCommand = "edkx.exe";
    return s;
}

}  // namespace kx::test
