#include "options/settings_text_entry.h"

#include <algorithm>

namespace kx {
namespace {

constexpr char LINE_FEED = '\n';
constexpr char END_OF_FILE = '\x1a';

}  // namespace

Text inputSettingsText(Console& console, bool questionMark) {
    Text typed = console.inputText("", questionMark);
    std::erase_if(typed, [](char c) { return c == LINE_FEED || c == END_OF_FILE; });
    return typed;
}

}  // namespace kx
