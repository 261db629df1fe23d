#pragma once
// What every editor step works with: the console, the settings read at start-up
// and the editor state.
#include "console/console.h"
#include "editor/editor_state.h"
#include "settings/settings.h"

namespace kx {

struct EditorContext {
    Console& console;
    const Settings& settings;
    EditorState& state;
};

}  // namespace kx
