#pragma once
// The modules' line entry: a prompt row, the typed line echoed below it, a
// row for a message. It takes the whole typed line; Enter on an empty line
// goes back to the menu unless the entry names its default.
#include <optional>

#include "modules/module_context.h"

namespace kx {

// Where an entry is drawn: inside the menu box, or on the viewer's help rows.
struct EntryPlace {
    int promptRow, echoRow, messageRow;
    int column, width;
};

inline constexpr EntryPlace MENU_ENTRY{4, 6, 9, 6, 42};
inline constexpr EntryPlace VIEWER_ENTRY{18, 19, 20, 1, 80};

// The longest line an entry takes.
inline constexpr std::size_t ENTRY_LIMIT = 255;

struct EntryRequest {
    Text prompt;                         // code page 437
    Text message;                        // shown below the echo, e.g. a fault
    std::optional<Text> defaultValue{};  // what Enter alone gives
};

// Returns the typed line (code page 437), or the default for Enter alone;
// throws BackToMenu for Enter alone without a default.
Text enterLine(ModuleContext& ctx, const EntryPlace& place, const EntryRequest& request);

// Shows `message` on the entry's rows, as many as it needs, and waits for any key.
void showMessage(ModuleContext& ctx, const EntryPlace& place, const Text& message);

// Blanks the place's rows in its colours: the menu box, or the viewer's help rows.
void clearEntryPlace(ModuleContext& ctx, const EntryPlace& place);

}  // namespace kx
