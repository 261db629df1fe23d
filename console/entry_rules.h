#pragma once
// The one set of rules by which a typed line takes a key, for every line
// entry of the suite: the console's line entry, the modules' entries and the
// editor's dialogues. Where they differ, the difference is a named rule.
#include <cstddef>

#include "console/text.h"

namespace kx {

enum class EscapeRule {
    Clears,  // Escape empties the line; the entry goes on
    Ends,    // Escape ends the entry, as Enter does
    Types,   // Escape is a character of the line
};

struct EntryRules {
    std::size_t limit;                       // the longest line
    EscapeRule escape = EscapeRule::Clears;
    bool leftErases = false;                 // Left erases as Backspace does
    bool controlsType = true;                // control codes join the line, else they are refused
    bool extendedTypesNul = false;           // an extended key joins as NUL, else it is passed over
};

enum class EntryStep {
    Changed,  // the key joined the line, or erased from it
    Ended,    // Enter, or Escape where it ends the entry; the line is left as it was
    Passed,   // nothing to do: an extended key, an erase of nothing
    Refused,  // not taken: a character the rules refuse, or one past the limit
};

// What `key` does to `line`: Enter ends; Backspace erases the last character;
// any other key joins the line as the rules say, up to their limit.
EntryStep applyEntryKey(Text& line, const Text& key, const EntryRules& rules);

}  // namespace kx
