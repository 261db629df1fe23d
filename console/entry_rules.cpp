/*
 * Applies one key to a typed line, testing for erasing and ending keys first and letting what
 * remains join as text.
 */
#include "console/entry_rules.h"

#include <algorithm>

#include "console/keys.h"

namespace kx {
namespace {

EntryStep eraseFromEnd(Text& line, std::size_t count) {
    if (line.empty()) return EntryStep::Passed;
    line.resize(line.size() - std::min(count, line.size()));
    return EntryStep::Changed;
}

// The limit is tested before appending: with a limit of 255, a one-character key joins at length
// 254 and is refused at 255.
EntryStep join(Text& line, const Text& typed, const EntryRules& rules) {
    if (line.size() >= rules.limit) return EntryStep::Refused;
    line += typed;
    return EntryStep::Changed;
}

bool isControl(int code) { return code < ' ' || code == control::RUBOUT; }

}  // namespace

EntryStep applyEntryKey(Text& line, const Text& key, const EntryRules& rules) {
    if (key.empty()) return EntryStep::Passed;
    // Must come before the extended-key test, which would add a NUL or pass the key over.
    if (key == key::left && rules.leftErases) return eraseFromEnd(line, 1);
    const int code = key::codeOf(key);
    if (code == control::ENTER) return EntryStep::Ended;
    if (code == control::BACKSPACE) return eraseFromEnd(line, 1);
    if (code == control::ESCAPE && rules.escape == EscapeRule::Ends) return EntryStep::Ended;
    if (code == control::ESCAPE && rules.escape == EscapeRule::Clears) return eraseFromEnd(line, line.size());
    if (key::isExtended(key)) return rules.extendedTypesNul ? join(line, Text(1, '\0'), rules) : EntryStep::Passed;
    // Escape under EscapeRule::Types gets this far too, so it joins only if controlsType is set.
    if (isControl(code) && !rules.controlsType) return EntryStep::Refused;
    return join(line, key, rules);
}

}  // namespace kx
