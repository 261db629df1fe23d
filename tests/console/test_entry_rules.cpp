// The line-entry rules each entry of the suite takes keys by: the common
// ones (Enter, Backspace, the limit) and each named rule with and without it.
#include <gtest/gtest.h>

#include "console/entry_rules.h"
#include "console/keys.h"

namespace kx {
namespace {

// Feeds one key to applyEntryKey per row and checks both the step it returns and the line it
// leaves. The other rule sets differ from PLAIN in one field and share its limit of 4, so rows
// with the same key and line show what that field changes. No state passes from row to row.
constexpr EntryRules PLAIN{.limit = 4};
constexpr EntryRules LEFT_ERASES{.limit = 4, .leftErases = true};
constexpr EntryRules ESCAPE_ENDS{.limit = 4, .escape = EscapeRule::Ends};
// Escape joins the line as the character 0x1b here, so it counts against the limit and is refused
// on a full line.
constexpr EntryRules ESCAPE_TYPES{.limit = 4, .escape = EscapeRule::Types};
// Refuses codes such as Ctrl+A, yet Backspace and Escape still edit, although they are control
// codes too.
constexpr EntryRules NO_CONTROLS{.limit = 4, .controlsType = false};
// An extended key adds one NUL byte. The expected text needs an explicit length, as a plain C
// string would stop at that NUL.
constexpr EntryRules NUL_FOR_EXTENDED{.limit = 4, .extendedTypesNul = true};

TEST(EntryRules, TakeEachKeyAsTheirRulesSay) {
    // Passed means there was nothing to do, as with Backspace on an empty line; Refused means a
    // character was not taken, as with a fifth one.
    const struct {
        const char* name;
        EntryRules rules;
        Text line, key;
        EntryStep step;
        Text after;
    } cases[] = {
        {"a character joins", PLAIN, "ab", "c", EntryStep::Changed, "abc"},
        {"Enter ends, leaving the line", PLAIN, "ab", key::enter, EntryStep::Ended, "ab"},
        {"Backspace erases the last", PLAIN, "ab", key::backspace, EntryStep::Changed, "a"},
        {"Backspace on nothing", PLAIN, "", key::backspace, EntryStep::Passed, ""},
        {"no key", PLAIN, "ab", "", EntryStep::Passed, "ab"},
        {"past the limit", PLAIN, "abcd", "e", EntryStep::Refused, "abcd"},
        {"Backspace past the limit", PLAIN, "abcd", key::backspace, EntryStep::Changed, "abc"},
        {"Enter past the limit", PLAIN, "abcd", key::enter, EntryStep::Ended, "abcd"},

        {"Left passed over", PLAIN, "ab", key::left, EntryStep::Passed, "ab"},
        {"Left erases", LEFT_ERASES, "ab", key::left, EntryStep::Changed, "a"},
        {"Left erases nothing", LEFT_ERASES, "", key::left, EntryStep::Passed, ""},

        {"Escape clears", PLAIN, "abc", key::esc, EntryStep::Changed, ""},
        {"Escape clears nothing", PLAIN, "", key::esc, EntryStep::Passed, ""},
        {"Escape ends", ESCAPE_ENDS, "abc", key::esc, EntryStep::Ended, "abc"},
        {"Escape types", ESCAPE_TYPES, "abc", key::esc, EntryStep::Changed, "abc\x1b"},
        {"Escape types, past the limit", ESCAPE_TYPES, "abcd", key::esc, EntryStep::Refused, "abcd"},

        {"a control code joins", PLAIN, "a", key::ctrl('A'), EntryStep::Changed, "a\x01"},
        {"a control code refused", NO_CONTROLS, "a", key::ctrl('A'), EntryStep::Refused, "a"},
        {"Backspace without controls", NO_CONTROLS, "ab", key::backspace, EntryStep::Changed, "a"},
        {"Escape without controls", NO_CONTROLS, "ab", key::esc, EntryStep::Changed, ""},

        {"an extended key passed over", PLAIN, "a", key::down, EntryStep::Passed, "a"},
        {"an extended key as NUL", NUL_FOR_EXTENDED, "a", key::down, EntryStep::Changed, Text("a\0", 2)},
        {"NUL past the limit", NUL_FOR_EXTENDED, "abcd", key::down, EntryStep::Refused, "abcd"},
    };
    for (const auto& c : cases) {
        // A copy, because applyEntryKey edits the line in place and the table is const.
        Text line = c.line;
        EXPECT_EQ(applyEntryKey(line, c.key, c.rules), c.step) << c.name;
        EXPECT_EQ(line, c.after) << c.name;
    }
}

}  // namespace
}  // namespace kx
