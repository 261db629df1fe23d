// A text file's form judged from its first 64 KiB: how its lines end, and
// whether it is a UTF-8 text.
#include <gtest/gtest.h>

#include "console/text_form.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// One head of a file and the form expected of it. `cut` says that the scan stopped here while the
// file may go on; without it the head is the whole file, which changes how a final CR LF and an
// unfinished UTF-8 sequence are judged.
struct FormCase {
    const char* what;
    std::string head;
    bool cut;
    LineEnds lineEnds;
    bool utf8Outside, utf8InUtf8Locale;  // a UTF-8 text outside a UTF-8 locale, and in one
};

class TextForms : public testing::TestWithParam<FormCase> {};

TEST_P(TextForms, FromTheFirstBytes) {
    const FormCase& c = GetParam();
    // Each head is judged in both kinds of locale. Line ends and the byte-order mark must come out
    // the same in both; only the UTF-8 answer may differ, and it does so for pure ASCII, which
    // fits either reading and so follows the locale.
    for (const bool utf8Locale : {false, true}) {
        const TextForm form = textFormOfHead(c.head, c.cut, utf8Locale);
        EXPECT_EQ(form.lineEnds, c.lineEnds) << c.what;
        EXPECT_EQ(form.utf8, utf8Locale ? c.utf8InUtf8Locale : c.utf8Outside) << c.what << ", locale " << utf8Locale;
        EXPECT_EQ(form.byteOrderMark, c.head.starts_with("\xef\xbb\xbf")) << c.what;
    }
}

// Lone LFs are weighed against CR LFs, and a tie or no line end at all gives CrLf. "a\nb\r\nc" has
// one of each, so CrLf. In "a\nb\r\n" the CR LF that ends the file is not counted, which leaves
// one to none, so Lf; the same bytes with `cut` set are one to one again, so CrLf. For UTF-8, one
// invalid sequence rules it out in either locale, unless a byte-order mark stands first, which
// settles the matter alone.
INSTANTIATE_TEST_SUITE_P(
    Heads, TextForms,
    testing::Values(FormCase{"LF lines", "a\nb\n", false, LineEnds::Lf, false, true},
                    FormCase{"one lone LF", "\n", false, LineEnds::Lf, false, true},
                    FormCase{"LF then CR is no CR LF", "a\n\rb", false, LineEnds::Lf, false, true},
                    FormCase{"CR LF lines", "a\r\nb\r\n", false, LineEnds::CrLf, false, true},
                    FormCase{"more lone LFs than CR LFs", "a\nb\r\nc\n", false, LineEnds::Lf, false, true},
                    FormCase{"as many lone LFs as CR LFs", "a\nb\r\nc", false, LineEnds::CrLf, false, true},
                    FormCase{"a CR LF that ends the file is left out", "a\nb\r\n", false, LineEnds::Lf, false, true},
                    FormCase{"a CR LF where the scan ends counts", "a\nb\r\n", true, LineEnds::CrLf, false, true},
                    FormCase{"CR only", "a\rb\r", false, LineEnds::CrLf, false, true},
                    FormCase{"no line end", "abc", false, LineEnds::CrLf, false, true},
                    FormCase{"empty", "", false, LineEnds::CrLf, false, true},
                    FormCase{"UTF-8 letters", "caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac \xf0\x9f\x98\x80\n", false,
                             LineEnds::Lf, true, true},
                    FormCase{"Latin-1 letter", "caf\xe9\n", false, LineEnds::Lf, false, false},
                    FormCase{"code page 437 letter", "caf\x82\r\n", false, LineEnds::CrLf, false, false},
                    FormCase{"overlong slash", "a\xc3\xa9 \xc0\xaf", false, LineEnds::CrLf, false, false},
                    FormCase{"UTF-16 surrogate", "a\xc3\xa9 \xed\xa0\x80", false, LineEnds::CrLf, false, false},
                    FormCase{"past U+10FFFF", "\xf4\x90\x80\x80", false, LineEnds::CrLf, false, false},
                    FormCase{"a sequence cut where the scan ends", "\xc3\xa9 \xe2\x82", true, LineEnds::CrLf, true, true},
                    FormCase{"a sequence cut where the file ends", "\xc3\xa9 \xe2\x82", false, LineEnds::CrLf, false,
                             false},
                    FormCase{"a byte-order mark", "\xef\xbb\xbf" "abc\r\n", false, LineEnds::CrLf, true, true},
                    FormCase{"a byte-order mark before an invalid byte", "\xef\xbb\xbf" "a\xff\n", false, LineEnds::Lf,
                             true, true}),
    [](const auto& testInfo) {
        // GoogleTest takes only letters, digits and underscores in these names and needs each to
        // be unique, so two descriptions that differ only in punctuation would clash. The cast
        // matters because std::isalnum is undefined for a negative char.
        std::string name;
        for (char ch : std::string(testInfo.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Only the first 64 KiB count, unless they hold no line end: then the first
// line end after them does. The read position stays at the start.
TEST(TextFormOfAFile, LooksAtTheFirst64KiBOrTheFirstLineEnd) {
    TempDir dir;
    const std::string lfLines(64 * 1024, '\n');
    struct Case {
        const char* what;
        std::string bytes;
        LineEnds lineEnds;
    };
    // Exactly 64 KiB: 2 + 65 532 + 2 bytes, with one lone LF and one CR LF. When the file ends
    // there the CR LF is left out and LF wins; one more byte makes the CR LF count, and the tie
    // goes to CrLf.
    const std::string crLfLines = "x\n" + std::string(64 * 1024 - 4, 'a') + "\r\n";
    // The CR LF lines after the first are there to expose a scan that reads too far: counted in,
    // they would tie with the single LF and turn the answer to CrLf. With 65 535 letters the LF is
    // the last byte of the 64 KiB, with 65 536 it is the first byte after them.
    const auto firstLine = [](std::size_t bytes, const char* end) { return std::string(bytes, 'a') + end + "b\r\nc\r\n"; };
    for (const Case& c : {Case{"a CR LF past the scan", lfLines + "x\r\n", LineEnds::Lf},
                          Case{"a first line of 65 535 bytes, then LF", firstLine(65535, "\n"), LineEnds::Lf},
                          Case{"a first line of 65 536 bytes, then LF", firstLine(65536, "\n"), LineEnds::Lf},
                          Case{"a first line of 65 537 bytes, then LF", firstLine(65537, "\n"), LineEnds::Lf},
                          Case{"a first line of 200 000 bytes, then CR LF", firstLine(200000, "\r\n"), LineEnds::CrLf},
                          Case{"a first line of 65 537 bytes, then a lone CR", firstLine(65537, "\r"), LineEnds::CrLf},
                          Case{"no line end at all: a new file's form", std::string(200000, 'a'), LineEnds::CrLf},
                          Case{"a CR LF that ends a file of exactly 64 KiB", crLfLines, LineEnds::Lf},
                          Case{"the same CR LF with a byte after it", crLfLines + "y", LineEnds::CrLf}}) {
        writeFile("form.txt", c.bytes);
        // A new console for each case, so that number 1 is free to open again.
        Rig rig;
        rig.console.openInput("form.txt", 1);
        EXPECT_EQ(rig.console.textForm(1).lineEnds, c.lineEnds) << c.what;
        // The whole size must still be unread, even where the search for a line end had to go far
        // past the first 64 KiB.
        EXPECT_EQ(rig.console.unreadBytes(1), c.bytes.size()) << c.what;
    }
}

}  // namespace
}  // namespace kx::test
