// UTF-8 texts: shown, searched and typed as their characters, written back
// with every byte the user did not change.
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

// Runs the editor on texts in several encodings and compares the bytes it saves, the rows it shows
// and the row a search highlights. Each table case gets a temporary folder and a settings file,
// opens text.txt, queues its keys and then runs the editor, so everything typed must be queued
// before run(). File contents are UTF-8 except where a case says otherwise, while keys and
// expected rows are code page 437 codes: the same letter is c3 a9 in a file and 82 on the screen.
const Text E_ACUTE = "\x82";  // typed, as a code page 437 code
const Text SQUARE = "\xfe";

TEST_F(EditorTest, Utf8TextsRoundTrip) {
    struct Case {
        const char* what;
        bool utf8Locale;
        std::string file;        // empty: a new file
        std::vector<Text> keys;  // after the file is open, up to the Escape that saves
        std::string saved;
    };
    // Four lines with characters code page 437 cannot hold, the last one an x with a combining
    // accent that no single character replaces. They can be shown only in part, so saving has to
    // reuse their original bytes.
    const std::string kept = "\xc5\x82\n\xe6\x97\xa5\xe6\x9c\xac\n\xf0\x9f\x98\x80!\nx\xcc\x81\n";
    const std::string bom = "\xef\xbb\xbf";
    std::string longest, tooLong;  // 32767 and 32768 two-byte characters
    for (std::size_t i = 0; i < MAX_TEXT; ++i) longest += "\xc3\xa9";
    // This copy must be made before longest gets its newline, or the extra character would start a
    // second line instead of making the first too long.
    tooLong = longest + "\xc3\xa9\n";
    longest += "\n";
    const std::vector<Case> cases = {
        {"mappable characters; one blank, a final Ctrl+Z and a folded accent as ever", false,
         "caf\xc3\xa9 \xc3\x9f\xe2\x95\x94\xc2\xbd\n \ncafe\xcc\x81\n\x1a", {key::esc},
         "caf\xc3\xa9 \xc3\x9f\xe2\x95\x94\xc2\xbd\n\ncafe\xcc\x81\n"},
        {"kept lines", false, kept, {key::esc}, kept},
        {"typographic characters kept", false, "\xe2\x80\x9cQuoth the Raven \xe2\x80\x94 Nevermore.\xe2\x80\x9d\n",
         {key::ins, "x", key::enter, key::esc, key::esc},
         "\xe2\x80\x9cQuoth the Raven \xe2\x80\x94 Nevermore.\xe2\x80\x9d\nx\n"},
        {"a byte-order mark, which makes an invalid byte a kept line", false, bom + "one\r\na\xff" "b\r\ntwo",
         {key::esc}, bom + "one\r\na\xff" "b\r\ntwo\r\n"},
        {"a byte-order mark alone", false, bom, {key::esc}, bom},
        {"an edited mappable line", false, "caf\xc3\xa9\nna\xc3\xafve\n",
         {key::backspace, "t", E_ACUTE, key::enter, key::esc}, "t\xc3\xa9\nna\xc3\xafve\n"},
        {"a replaced kept line", false, "\xe6\x97\xa5\xe6\x9c\xac\n\xc3\xa9\n",
         {key::backspace, SQUARE, SQUARE, key::enter, key::esc}, "\xe2\x96\xa0\xe2\x96\xa0\n\xc3\xa9\n"},
        {"kept lines move with deletes and insertions", false, "x\n\xc5\x82\ny\xcc\x81\n",
         {key::del, key::ins, E_ACUTE, key::enter, key::esc, key::esc}, "\xc5\x82\n\xc3\xa9\ny\xcc\x81\n"},
        {"code page 437 bytes over 127 stay", false, "caf\x82 \xc9\xcd\xbb\r\n",
         {key::ins, E_ACUTE, key::enter, key::esc, key::esc}, "caf\x82 \xc9\xcd\xbb\r\n\x82\r\n"},
        {"the text limit counts characters", false, longest, {key::ins, "x", key::enter, key::esc, key::esc},
         longest + "x\n"},
        {"a line of more characters is long and never written", false, tooLong, {key::esc}, tooLong},
        {"LF lines whose last ends in a CR", false, "a\nb\r", {key::esc}, "a\nb\r\n"},
        {"more lone LFs than CR LFs", false, "a\nb\r\nc\n", {key::esc}, "a\nb\r\nc\n"},
        {"ASCII in a UTF-8 locale takes UTF-8", true, "cafe\r\n", {key::ins, E_ACUTE, key::enter, key::esc, key::esc},
         "cafe\r\n\xc3\xa9\r\n"},
        {"ASCII outside one takes code page 437", false, "cafe\r\n",
         {key::ins, E_ACUTE, key::enter, key::esc, key::esc}, "cafe\r\n\x82\r\n"},
        {"a new file in a UTF-8 locale", true, "", {"n", "a", "\x8b", "v", "e", key::enter, key::esc, key::esc},
         "na\xc3\xafve\r\n"},
        {"a new file outside one", false, "", {"n", "a", "\x8b", "v", "e", key::enter, key::esc, key::esc},
         "na\x8bve\r\n"},
    };
    for (const Case& c : cases) {
        TempDir own;
        // The locale decides where the text does not: a typed 82 added to plain ASCII is saved as
        // c3 a9 under C.UTF-8 and as 82 under C. A text already in UTF-8 takes c3 a9 under C too.
        ScopedLocale locale(c.utf8Locale ? "C.UTF-8" : "C");
        writeFile("Kx.Set", EDITOR_SETTINGS);
        // An empty string stands for a new file, named by typing at menu entry 1, so this table
        // cannot express an existing file of zero bytes.
        if (c.file.empty()) {
            keys("1");
            type("text.txt");
            keys(key::enter);
        } else {
            load(c.file);
        }
        keys(c.keys);
        EXPECT_EQ(run().kind, RunOutcome::Ended) << c.what;
        EXPECT_EQ(rig().display.beeps, 0) << c.what;
        EXPECT_EQ(readFile("text.txt"), c.saved) << c.what;
        // All cases share one fixture object, so the script is cleared before the next case queues
        // its keys.
        resetScript();
    }
}

TEST_F(EditorTest, Utf8TextsShowTheirCharactersAndPlaceholders) {
    // The literals are split after \xbf and \xff because the letters that follow are hex digits
    // and would be read as part of the escape.
    load("\xef\xbb\xbf" "caf\xc3\xa9\n\xe6\x97\xa5\xe6\x9c\xac\nx\xcc\x81 \xe2\x98\xba\n\xe2\x96\xa0\na\xff" "b\n"
         "summer\xe2\x80\x99s day\n");
    run();
    EXPECT_EQ(row(2), padded("caf\x82")) << "the byte-order mark is never shown";
    EXPECT_EQ(row(3), padded("\xfe\xfe"));
    EXPECT_EQ(row(4), padded("x\xfe \xfe"));
    // A real square gives the same cell as a placeholder; the search test below tells the two
    // apart.
    EXPECT_EQ(row(5), padded("\xfe"));
    EXPECT_EQ(row(6), padded("a\xfe" "b"));
    EXPECT_EQ(row(7), padded("summer's day")) << "a look-alike where code page 437 has no glyph";
}

// A placeholder cell matches nothing, a real square still matches a typed one.
TEST_F(EditorTest, SearchInAUtf8TextSkipsPlaceholders) {
    struct Case {
        const char* what;
        std::vector<Text> keys;
        // A screen row, not a line number: the first line of the text is on row 2, so 5 means its
        // fourth line.
        int highlighted;
    };
    const std::vector<Case> cases = {
        {"a typed square passes a placeholder", {key::right, SQUARE, key::enter}, 5},
        {"an accented letter finds its combining form", {key::end, key::left, "f", E_ACUTE, key::enter}, 4},
        {"searching up passes them too", {key::end, key::left, SQUARE, key::enter}, 5},
        {"a typed ' finds a shown one", {key::right, "'", key::enter}, 6},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load("a\n\xe6\x97\xa5 \xe6\x9c\xac\ncafe\xcc\x81\n\xe2\x96\xa0\nit\xe2\x80\x99s\n");
        keys(c.keys);
        run();
        EXPECT_EQ(highlightedRow(), c.highlighted) << c.what;
        resetScript();
    }
}

}  // namespace
}  // namespace kx::test
