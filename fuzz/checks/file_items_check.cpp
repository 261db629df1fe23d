// Item reads from memory and from a file on disk agree; loadSettings takes
// any file without failing other than by its error codes; the editor loads
// and saves any file by the line rules.
#include <initializer_list>
#include <optional>
#include <string_view>

#include "console/items.h"
#include "console/number_text.h"
#include "console/text_input.h"
#include "fuzz/checks/checks.h"
#include "fuzz/checks/editor_round_trip.h"
#include "fuzz/checks/fuzz_bytes.h"
#include "fuzz/checks/fuzz_check.h"
#include "fuzz/checks/fuzz_console.h"
#include "fuzz/checks/fuzz_files.h"
#include "settings/settings.h"

namespace kx::fuzz {
namespace {

constexpr int FILE_NUMBER = 1;
const Text ITEMS_NAME = "items.txt";

enum class Read { Number, Text, WholeLine, AtEnd };

bool codeIn(const RunError& error, std::initializer_list<int> codes) {
    for (int code : codes)
        if (error.code == code) return true;
    return false;
}

// What a console read gave: an item (numbers as text) or an error code.
struct Outcome {
    Text item;
    int code = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <class Read>
Outcome outcomeOf(Read read) {
    try {
        return {read(), 0};
    } catch (const RunError& error) {
        return {{}, error.code};
    }
}

// The console's answer expected from an item taken from memory.
Outcome expectedFrom(const std::optional<Text>& item, bool asNumber) {
    if (!item) return {{}, INPUT_PAST_END};
    require(item->size() <= ITEM_LIMIT, "item longer than 255");
    if (!asNumber) return {*item, 0};
    return outcomeOf([&] { return std::to_string(toInt16(convertNumber(*item))); });
}

// One read from both sources; false once the data has run out.
bool readBoth(Read read, MemorySource& memory, Console& console) {
    const std::size_t before = memory.position();
    std::optional<Text> item;
    Outcome got;
    switch (read) {
    case Read::Number:
        item = takeNumberText(memory);
        got = outcomeOf([&] { return std::to_string(console.readNumberItem(FILE_NUMBER)); });
        break;
    case Read::Text:
        item = takeTextItem(memory);
        got = outcomeOf([&] { return console.readTextItem(FILE_NUMBER); });
        break;
    case Read::WholeLine:
        item = takeWholeLine(memory);
        got = outcomeOf([&] { return console.readWholeLine(FILE_NUMBER); });
        break;
    case Read::AtEnd:
        require(atDataEnd(memory) == console.atEndOfFile(FILE_NUMBER), "end of data differs from disk");
        return true;
    }
    require(got == expectedFrom(item, read == Read::Number), "disk read differs from memory read");
    // A read that gives an item must move on, or a reading loop never ends.
    require(!item || memory.position() > before, "item read without consuming a byte");
    return item.has_value();
}

// Two bits of `plan` per read, cycling; reads that give no item are bounded.
void checkItemReads(const Text& file, std::uint8_t plan) {
    writeFile(ITEMS_NAME, file);
    FuzzRig rig;
    rig.console.openInput(ITEMS_NAME, FILE_NUMBER);
    MemorySource memory(file);
    const std::size_t bound = 4 * (file.size() + 2);
    for (std::size_t k = 0; k < bound; ++k) {
        const auto read = static_cast<Read>((plan >> (2 * (k % 4))) & 3);
        if (!readBoth(read, memory, rig.console)) break;
    }
    rig.console.closeAllFiles();
}

bool allHoldable(const Settings& s) {
    for (const auto& pair : s.supplementalPaths)
        if (!settingsCanHold(pair.prompt) || !settingsCanHold(pair.path)) return false;
    return settingsCanHold(s.editorCommand);
}

void requireTextsWithinLimit(const Settings& s) {
    for (const auto& pair : s.supplementalPaths)
        require(pair.prompt.size() <= ITEM_LIMIT && pair.path.size() <= ITEM_LIMIT, "settings text longer than 255");
    require(s.editorCommand.size() <= ITEM_LIMIT, "editor command longer than 255");
}

// Loads the bytes as Kx.Set; what loads and can be held saves and reloads the same.
void checkSettingsLoad(const Text& file) {
    writeFile(SETTINGS_READ_NAME, file);
    FuzzRig rig;
    Settings loaded;
    try {
        loaded = loadSettings(rig.console);
    } catch (const RunError& error) {
        require(codeIn(error, {OVERFLOW_ERROR, INPUT_PAST_END}), "loadSettings failed with another code");
        return;
    }
    requireTextsWithinLimit(loaded);
    if (!allHoldable(loaded)) return;
    saveSettings(rig.console, loaded);
    require(loadSettings(rig.console) == loaded, "saved settings read back differently");
}

}  // namespace

void checkFileItems(std::string_view data) {
    FuzzBytes in(data);
    const std::uint8_t plan = in.byte();
    const Text file(in.rest());
    checkItemReads(file, plan);
    checkSettingsLoad(file);
    checkEditorRoundTrip(file);
}

}  // namespace kx::fuzz
