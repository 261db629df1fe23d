#pragma once
// Runs edkx headless in a fresh directory with a known Kx.Set, and reads back
// its screen and the files it wrote.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_program.h"
#include "tests/support/headless.h"

namespace kx::test {

// Menu 15 on 1, prompt 0 on 3, control keys 14 on 1, border 1.
inline const std::string EDITOR_SETTINGS =
    " 15 \r\n 1 \r\n 0 \r\n 3 \r\n 14 \r\n 1 \r\n 1 \r\n"
    "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\n"
    "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\nedkx.exe\r\n";

// Cell colour codes of the roles above.
inline const std::string MENU = "F1";
inline const std::string PROMPT = "03";
inline const std::string CONTROL_KEY = "E1";
inline const std::string HIGHLIGHT = "17";  // menu colours reversed (background 15 shows as 7)

// `text` padded with blanks to 80 characters.
inline std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// "line 1\r\n" .. "line n\r\n".
inline std::string numberedLines(int n, const std::string& prefix = "line ") {
    std::string out;
    for (int i = 1; i <= n; ++i) out += prefix + std::to_string(i) + "\r\n";
    return out;
}

// One key per character.
inline std::vector<Text> typed(const std::string& text) {
    std::vector<Text> keys;
    for (char ch : text) keys.emplace_back(1, ch);
    return keys;
}

// Each run() starts the editor afresh on every key given so far, so a test can
// look at the screen part way through its script and then go on.
class EditorTest : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override { writeFile("Kx.Set", EDITOR_SETTINGS); }

    void keys(const std::vector<Text>& more) { script_.insert(script_.end(), more.begin(), more.end()); }
    void keys(const Text& one) { script_.push_back(one); }
    void type(const std::string& text) { keys(typed(text)); }

    // Choice "2", the name and Enter.
    void openExisting(const std::string& name) {
        keys("2");
        type(name);
        keys(key::enter);
    }
    // Writes `bytes` as `name` and opens it.
    void load(const std::string& bytes, const std::string& name = "text.txt") {
        writeFile(name, bytes);
        openExisting(name);
    }

    RunOutcome run() {
        rig_ = std::make_unique<Rig>();
        for (const auto& k : script_) rig_->keys.add(k);
        return runHeadless(*rig_, runEditorProgram);
    }
    Rig& rig() { return *rig_; }
    // Forgets the keys, for a table of separate runs in one test.
    void resetScript() { script_.clear(); }

    const Screen& screen() const { return rig_->console.screen(); }
    std::string row(int r) const { return rowText(screen(), r); }
    std::string colors(int r) const { return rowColors(screen(), r); }
    // The text row that shows the highlighted line's first character, 0 when none.
    int highlightedRow() const {
        for (int r = 2; r <= 17; ++r)
            if (cellColor(screen(), r, 1) == HIGHLIGHT) return r;
        return 0;
    }

private:
    std::vector<Text> script_;
    std::unique_ptr<Rig> rig_;
};

}  // namespace kx::test
