// Text on its way to a terminal: control characters as '?'.
#include <gtest/gtest.h>

#include "console/terminal_safe.h"

namespace kx {
namespace {

TEST(TerminalSafe, ShowsControlCharactersAsQuestionMarks) {
    // The title and clear-screen sequences, DEL, C1 in UTF-8; tab and LF kept as layout.
    EXPECT_EQ(terminalSafe("no\x1b]0;PWNED\a\x1b[2Jfile\x7f\xc2\x9b\t\n", true, true), "no?]0;PWNED??[2Jfile??\t\n");
    EXPECT_EQ(terminalSafe("a\tb\nc", false, true), "a?b?c");
    EXPECT_EQ(terminalSafe("r\r\nx\ry", true, true), "r\r\nx?y");
    // Outside a UTF-8 locale the bytes 0x80 to 0x9F are C1 themselves.
    EXPECT_EQ(terminalSafe("caf\x82 \xe9", true, false), "caf? \xe9");
    EXPECT_EQ(terminalSafe("caf\xc3\xa9", true, true), "caf\xc3\xa9");
    // A stream cut between the two bytes of a C1 control or of CR LF.
    TerminalSafe safe(true, true);
    std::string out = safe.pass("a\xc2");
    out += safe.pass("\x9b" "b\r");
    out += safe.pass("\nc\r");
    EXPECT_EQ(out + safe.finish(), "a?b\r\nc?");
}

}  // namespace
}  // namespace kx
