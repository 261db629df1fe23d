// Search up and down, the dialogue entry, and the not-found row.
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

// Fifty lines "row 1".."row 50", with markers in lines 1, 9 and 40.
std::string searchFile() {
    std::string out;
    for (int i = 1; i <= 50; ++i) {
        std::string text = "row " + std::to_string(i);
        if (i == 1) text += " first";
        if (i == 9) text += " ABC";
        if (i == 40) text += " needle abc";
        out += text + "\r\n";
    }
    return out;
}

TEST_F(EditorTest, SearchDialogueScreen) {
    load(searchFile());
    keys(key::right);
    type("ne");
    run();
    EXPECT_EQ(row(18), padded("Enter term to search"));
    EXPECT_EQ(row(19), padded("Press ESCAPE to end search"));
    EXPECT_EQ(row(20), padded(""));
    for (int r = 18; r <= 21; ++r) EXPECT_EQ(colors(r), repeat(PROMPT, 80)) << r;
    EXPECT_EQ(row(22), padded("ne"));
    for (int r = 22; r <= 24; ++r) EXPECT_EQ(colors(r), repeat(MENU, 80)) << r;
}

TEST_F(EditorTest, SearchesMoveTheHighlightToTheNearestHit) {
    struct Case {
        const char* what;
        std::vector<Text> keys;
        std::string topText;  // row 2
        int highlighted;      // screen row
        std::string highlightedText;
    };
    const std::vector<Case> cases = {
        {"down to line 40", {key::right, "n", "e", "e", "d", "l", "e", key::enter}, "row 25", 17, "row 40 needle abc"},
        {"case matters", {key::right, "a", "b", "c", key::enter}, "row 25", 17, "row 40 needle abc"},
        {"down to line 9", {key::right, "A", "B", "C", key::enter}, "row 1 first", 10, "row 9 ABC"},
        {"up to line 40",
         {key::end, key::left, "n", "e", "e", "d", "l", "e", key::enter},
         "row 25",
         17,
         "row 40 needle abc"},
        {"up to line 1", {key::end, key::left, "f", "i", "r", "s", "t", key::enter}, "row 1 first", 2, "row 1 first"},
        {"Esc searches for what was typed", {key::right, "A", "B", key::esc}, "row 1 first", 10, "row 9 ABC"},
        {"Esc at once searches for the empty term", {key::right, key::esc}, "row 1 first", 3, "row 2"},
        {"Backspace and extended keys while typing",
         {key::right, "A", "x", key::backspace, key::up, "B", key::enter},
         "row 1 first",
         10,
         "row 9 ABC"},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load(searchFile());
        keys(c.keys);
        run();
        EXPECT_EQ(row(2), padded(c.topText)) << c.what;
        EXPECT_EQ(highlightedRow(), c.highlighted) << c.what;
        EXPECT_EQ(row(c.highlighted), padded(c.highlightedText)) << c.what;
        EXPECT_EQ(row(18).substr(0, 14), "EDIT FUNCTIONS") << c.what;
        resetScript();
    }
}

TEST_F(EditorTest, AMissIsReportedByTheNextDialogueOfEitherDirection) {
    load(searchFile());
    keys({key::end, key::right, "z", "z", key::enter});
    run();
    // Nothing found below the last line: the screen is as before.
    EXPECT_EQ(row(2), padded("row 35"));
    EXPECT_EQ(highlightedRow(), 17);

    keys(key::right);
    run();
    EXPECT_EQ(row(20), padded("zz not found below highlighted line"));
    EXPECT_EQ(colors(20), repeat(PROMPT, 80));

    // The empty term misses below the last line too; the up dialogue names it.
    keys({key::esc, key::left});
    run();
    EXPECT_EQ(row(20), padded(" not found above highlighted line"));

    // Found line 49: the next dialogue has no not-found row.
    keys({key::enter, key::right});
    run();
    EXPECT_EQ(row(20), padded(""));

    keys({key::enter, key::home, key::left, "q", key::enter, key::right});
    run();
    EXPECT_EQ(row(20), padded("q not found below highlighted line"));
}

TEST_F(EditorTest, TheEmptyTermPassesOverEmptyLinesNotYetDrawn) {
    // Line 2 is empty and drawn at once (so one blank); line 30 is empty and not drawn
    // while line 29 is current at the bottom of the window.
    std::string file = "a\r\n\r\n";
    for (int i = 3; i <= 40; ++i) file += i == 30 ? "\r\n" : "x" + std::to_string(i) + "\r\n";
    load(file);
    keys({key::right, key::enter});
    run();
    EXPECT_EQ(highlightedRow(), 3);
    keys({key::right, "x", "2", "9", key::enter, key::right, key::enter});
    run();
    EXPECT_EQ(highlightedRow(), 17);
    EXPECT_EQ(row(17), padded("x31"));
    EXPECT_EQ(row(16), padded(""));
}

}  // namespace
}  // namespace kx::test
