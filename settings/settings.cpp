#include "settings/settings.h"

namespace kx {

namespace {

constexpr int SETTINGS_FILE = 1;

// The seven colour numbers, in file order.
template <class S>
auto colorFields(S& s) {
    return std::array{&s.menuTextColor,       &s.menuBackColor,       &s.promptTextColor, &s.promptBackColor,
                      &s.controlKeyTextColor, &s.controlKeyBackColor, &s.borderColor};
}

// The thirteen texts, in file order: six prompt/path pairs, then the editor command.
template <class S>
auto textFields(S& s) {
    std::array<decltype(&s.editorCommand), 13> fields{};
    for (std::size_t i = 0; i < s.supplementalPaths.size(); ++i) {
        fields[2 * i] = &s.supplementalPaths[i].prompt;
        fields[2 * i + 1] = &s.supplementalPaths[i].path;
    }
    fields[12] = &s.editorCommand;
    return fields;
}

bool needsQuotes(const Text& text) {
    return text.find_first_of(",\r\n") != Text::npos || (!text.empty() && text.front() == ' ');
}

bool holdsQuote(const Text& text) { return text.find('"') != Text::npos; }

}  // namespace

Settings loadSettings(Console& console) {
    Settings settings;
    console.openTrustedInput(SETTINGS_READ_NAME, SETTINGS_FILE);
    for (auto* color : colorFields(settings)) *color = console.readNumberItem(SETTINGS_FILE);
    for (auto* text : textFields(settings)) *text = console.readTextItem(SETTINGS_FILE);
    console.closeAllFiles();
    return settings;
}

void saveSettings(Console& console, const Settings& settings) {
    // The very file the readers read, whatever its case; a new one only when none exists.
    bool present = console.fileStamp(SETTINGS_READ_NAME).exists;
    console.openOutput(present ? SETTINGS_READ_NAME : SETTINGS_WRITE_NAME, SETTINGS_FILE);
    for (auto* color : colorFields(settings)) {
        console.writeNumber(SETTINGS_FILE, *color);
        console.writeLineEnd(SETTINGS_FILE);
    }
    for (auto* text : textFields(settings)) {
        console.writeText(SETTINGS_FILE, settingsTextForm(*text));
        console.writeLineEnd(SETTINGS_FILE);
    }
    console.closeAllFiles();
}

// Quotes let the reader take a comma, a leading blank or a line end (only a
// hand-edited file's quoted text brings one in) as part of the text; a quoted
// form cannot hold a double quote, so such a text stays as it is.
Text settingsTextForm(const Text& text) {
    return needsQuotes(text) && !holdsQuote(text) ? "\"" + text + "\"" : text;
}

// The reader takes a text that starts with a quote as a quoted one, stops an
// item after 255 characters and ends the file at a Ctrl+Z.
bool settingsCanHold(const Text& text) {
    if (text.size() > ITEM_LIMIT || text.find('\x1a') != Text::npos) return false;
    if (!text.empty() && text.front() == '"') return false;
    return !(needsQuotes(text) && holdsQuote(text));
}

}  // namespace kx
