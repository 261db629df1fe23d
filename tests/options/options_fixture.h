#pragma once
// A settings file, a scripted run of pthkx and the screens its menus show.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "options/options_program.h"
#include "tests/options/screen_picture.h"
#include "tests/support/headless.h"

namespace kx::test {

struct SettingsLines {
    // menu text, menu back, prompt text, prompt back, control text, control back, border
    std::array<int, 7> colors{15, 1, 0, 3, 14, 4, 2};
    std::array<std::string, 13> texts{"Words", "C:\\WORDS", "Notes", "D:\\NOTES", "Mail", "E:\\MAIL",
                                      "Code",  "F:\\CODE",  "Lists", "G:\\LISTS", "Old",  "H:\\OLD",
                                      "vi"};
};

// The twenty lines in the written form of the settings file.
inline std::string settingsFile(const SettingsLines& lines) {
    std::string bytes;
    for (int color : lines.colors) bytes += (color < 0 ? "" : " ") + std::to_string(color) + " \r\n";
    for (const auto& text : lines.texts) bytes += text + "\r\n";
    return bytes;
}

// The fixture file carries a twenty-first line, so any rewrite of it shows.
inline std::string fixtureFile() { return settingsFile({}) + "left over\r\n"; }

inline const RoleColors FIXTURE_ROLES{"F1", "03", "E4"};

// Rig with the fixture file as "Kx.Set" in a fresh current directory.
class OptionsTest : public ::testing::Test {
protected:
    TempDir dir;
    Rig rig;

    void SetUp() override { writeFile("Kx.Set", fixtureFile()); }

    RunOutcome run(const std::vector<Text>& keys = {}) {
        for (const auto& k : keys) rig.keys.add(k);
        return runHeadless(rig, runOptionsProgram);
    }
    const Screen& screen() const { return rig.console.screen(); }

    // The names in the directory, and the bytes of the one settings file.
    static std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
        return names;
    }
    static std::string settingsBytes() {
        const auto names = files();
        EXPECT_EQ(names.size(), 1u) << "expected exactly one settings file";
        return names.empty() ? std::string() : readFile(names.front());
    }
};

// Typed text followed by Enter, as single keys.
inline std::vector<Text> typed(const std::string& text) {
    std::vector<Text> keys;
    for (char c : text) keys.emplace_back(1, c);
    keys.push_back(key::enter);
    return keys;
}

inline std::vector<Text> joined(std::initializer_list<std::vector<Text>> parts) {
    std::vector<Text> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// The message under an entry whose text the settings file cannot hold.
inline void putCannotHold(Picture& p) {
    p.put(11, 10, "Kx.Set cannot hold a text that starts", "03");
    p.put(12, 10, "with \", or holds \" and a comma or a", "03");
    p.put(13, 10, "leading blank. Please type it again.", "03");
}

// Names parameterised cases by their `name` field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& p) {
    return p.param.name;
}

// The error report "Error n  at pgm-ctr:" somewhere on the screen.
inline bool showsErrorReport(const Screen& screen, int code) {
    return screenText(screen).find("Error " + std::to_string(code) + "  at pgm-ctr:") != std::string::npos;
}

}  // namespace kx::test
