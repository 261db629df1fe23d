// A text file's form judged from its first 64 KiB: how its lines end, and
// whether it is UTF-8 text with multi-byte characters.
#include <gtest/gtest.h>

#include "files/text_form.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// `cut` goes to textFormOfHead with the bytes and says why they stop: true when the scan ended
// there, false when the file did. Only then may a half sequence at the end pass as UTF-8.
struct FormCase {
    const char* what;
    std::string head;
    bool cut;
    LineEnds lineEnds;
    bool utf8;
};

class TextForms : public testing::TestWithParam<FormCase> {};

TEST_P(TextForms, FromTheFirstBytes) {
    const FormCase& c = GetParam();
    const TextForm form = textFormOfHead(c.head, c.cut);
    EXPECT_EQ(form.lineEnds, c.lineEnds) << c.what;
    EXPECT_EQ(form.utf8, c.utf8) << c.what;
}

// One CR LF anywhere settles on CrLf, even in "a\nb\r\nc\n". Lf needs a lone LF and no CR LF, and
// a head with neither falls back to CrLf. `utf8` needs at least one multi-byte character and no
// malformed one, so plain ASCII gives false.
INSTANTIATE_TEST_SUITE_P(
    Heads, TextForms,
    testing::Values(FormCase{"LF lines", "a\nb\n", false, LineEnds::Lf, false},
                    FormCase{"one lone LF", "\n", false, LineEnds::Lf, false},
                    FormCase{"LF then CR is no CR LF", "a\n\rb", false, LineEnds::Lf, false},
                    FormCase{"CR LF lines", "a\r\nb\r\n", false, LineEnds::CrLf, false},
                    FormCase{"one CR LF among lone LFs", "a\nb\r\nc\n", false, LineEnds::CrLf, false},
                    FormCase{"CR only", "a\rb\r", false, LineEnds::CrLf, false},
                    FormCase{"no line end", "abc", false, LineEnds::CrLf, false},
                    FormCase{"empty", "", false, LineEnds::CrLf, false},
                    FormCase{"UTF-8 letters", "caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac \xf0\x9f\x98\x80\n", false,
                             LineEnds::Lf, true},
                    FormCase{"Latin-1 letter", "caf\xe9\n", false, LineEnds::Lf, false},
                    FormCase{"code page 437 letter", "caf\x82\r\n", false, LineEnds::CrLf, false},
                    FormCase{"overlong slash", "a\xc3\xa9 \xc0\xaf", false, LineEnds::CrLf, false},
                    FormCase{"UTF-16 surrogate", "a\xc3\xa9 \xed\xa0\x80", false, LineEnds::CrLf, false},
                    FormCase{"past U+10FFFF", "\xf4\x90\x80\x80", false, LineEnds::CrLf, false},
                    FormCase{"a sequence cut where the scan ends", "\xc3\xa9 \xe2\x82", true, LineEnds::CrLf, true},
                    FormCase{"a sequence cut where the file ends", "\xc3\xa9 \xe2\x82", false, LineEnds::CrLf, false}),
    [](const auto& testInfo) {
        std::string name;
        // A test name may hold only letters, digits and underscores: "UTF-8 letters" becomes
        // "UTF_8_letters". Two cases must still differ after this. The cast matters because
        // isalnum is undefined for a negative char.
        for (char ch : std::string(testInfo.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Only the first 64 KiB count, and the read position stays at the start.
TEST(TextFormOfAFile, LooksAtTheFirst64KiBOnly) {
    TempDir dir;
    // Fills the scan to its last byte: in the first case the CR stands at offset 65537, one past
    // the "x".
    const std::string lfLines(64 * 1024, '\n');
    struct Case {
        const char* what;
        std::string bytes;
        LineEnds lineEnds;
    };
    for (const Case& c : {Case{"a CR LF past the scan", lfLines + "x\r\n", LineEnds::Lf},
                          Case{"a lone LF past the scan", std::string(64 * 1024, 'a') + "\n", LineEnds::CrLf}}) {
        writeFile("form.txt", c.bytes);
        Rig rig;
        rig.console.openInput("form.txt", 1);
        EXPECT_EQ(rig.console.textForm(1).lineEnds, c.lineEnds) << c.what;
        // Judging the form must not use up input: all 65539 bytes of the first case are still to
        // be read.
        EXPECT_EQ(rig.console.unreadBytes(1), c.bytes.size()) << c.what;
    }
}

}  // namespace
}  // namespace kx::test
