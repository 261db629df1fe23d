// The editor reprints its rows into the model on every operation; only the cells
// that changed reach the terminal.
#include "terminal/frame.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/step_keys.h"

namespace kx::test {
namespace {

// Renders every flush as the terminal back end would and keeps the bytes.
class RenderedDisplay : public Display {
public:
    void flush(const Screen& screen) override { frames.push_back(renderFrame(screen, shown_, {}, {})); }
    void invalidate() override { shown_.valid = false; }
    void beep() override {}
    void showLine(const Text&) override {}
    std::vector<std::string> frames;

private:
    ShownScreen shown_;
};

int occurrences(const std::string& bytes, const std::string& word) {
    int count = 0;
    for (auto at = bytes.find(word); at != std::string::npos; at = bytes.find(word, at + 1)) ++count;
    return count;
}

TEST(EditorRedrawCost, DownSendsOnlyTheTwoRecolouredLinesAndTheCursor) {
    TempDir dir;
    writeFile("Kx.Set", EDITOR_SETTINGS);
    writeFile("text.txt", numberedLines(40, "item "));
    RenderedDisplay display;
    StepRig rig(display);
    rig.keys.key("2");
    rig.keys.type("text.txt");
    rig.keys.key(key::enter);
    rig.keys.pause();
    rig.keys.key(key::down);
    rig.keys.pause();
    rig.keys.key(key::pageDown);
    rig.keys.pause();
    rig.run();
    // One flush at each pause, the first being the first editing screen.
    ASSERT_GE(display.frames.size(), 3u);
    const std::string& shown = display.frames[0];
    const std::string& down = display.frames[1];
    const std::string& pageDown = display.frames[2];
    EXPECT_EQ(occurrences(shown, "item "), 16);
    EXPECT_EQ(occurrences(down, "item "), 2);
    EXPECT_NE(down.find("item 1"), std::string::npos);
    EXPECT_NE(down.find("item 2"), std::string::npos);
    EXPECT_LT(down.size(), 80u);
    EXPECT_EQ(down.find("EDIT FUNCTIONS"), std::string::npos);
    EXPECT_LT(pageDown.size(), shown.size() / 4);
    EXPECT_EQ(pageDown.find("EDIT FUNCTIONS"), std::string::npos);
}

}  // namespace
}  // namespace kx::test
