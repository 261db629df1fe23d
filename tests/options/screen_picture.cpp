/*
 * Builds the screens that the menu tests expect and compares them with what a run left on the
 * display. A Picture keeps one code page 437 byte per text cell and two characters per colour
 * cell, so put() converts UTF-8 before it measures and fill() doubles its offsets. Rows must have
 * their full width before part of them can be replaced, so blankScreen() comes first; menuFrame()
 * starts from it, and the tests put their own texts on top.
 */
#include "tests/options/screen_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "tests/support/headless.h"

namespace kx::test {

std::string cp437(const std::string& utf8) {
    static const std::map<std::string, char> boxes = {
        {"╔", '\xc9'}, {"═", '\xcd'}, {"╗", '\xbb'}, {"║", '\xba'},
        {"╠", '\xcc'}, {"╣", '\xb9'}, {"╚", '\xc8'}, {"╝", '\xbc'},
    };
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        // Each box character in the table takes three bytes in UTF-8, so the key is a three-byte
        // slice and the index moves on by three.
        const auto found = boxes.find(utf8.substr(i, 3));
        if (found == boxes.end()) throw std::invalid_argument("no code page 437 glyph in " + utf8);
        out += found->second;
        i += 3;
    }
    return out;
}

void Picture::put(int row, int column, const std::string& utf8, const std::string& color) {
    const std::string bytes = cp437(utf8);
    auto& line = text[static_cast<std::size_t>(row - 1)];
    // Checked before replace(), which would lengthen the row: three bytes at column 78 end in
    // column 80, at column 79 they throw.
    if (column - 1 + bytes.size() > line.size()) throw std::out_of_range("text runs past column 80");
    line.replace(static_cast<std::size_t>(column - 1), bytes.size(), bytes);
    fill(row, column, static_cast<int>(bytes.size()), color);
}

void Picture::fill(int row, int column, int count, const std::string& color) {
    // Column 3 with count 2 replaces four characters from offset 4, so the row keeps its length.
    colors[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(2 * (column - 1)),
                                                      static_cast<std::size_t>(2 * count), repeat(color, count));
}

Picture blankScreen(const std::string& color) {
    Picture picture;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        picture.text[static_cast<std::size_t>(row - 1)] = std::string(SCREEN_COLUMNS, ' ');
        picture.colors[static_cast<std::size_t>(row - 1)] = repeat(color, SCREEN_COLUMNS);
    }
    return picture;
}

Picture menuFrame(const RoleColors& roles) {
    Picture p = blankScreen(roles.controlKey);
    p.put(1, 1, "╔" + repeat("═", 78) + "╗", roles.controlKey);
    for (int row = 2; row <= 21; ++row) {
        p.put(row, 1, "║", roles.controlKey);
        p.put(row, 80, "║", roles.controlKey);
    }
    p.put(22, 1, "╠" + repeat("═", 78) + "╣", roles.controlKey);
    p.put(23, 1, "║    FORMAT   SEARCH   CODE   ALPHABETIZE   RANK   EDIT   DOS   PATH   QUIT    ║",
          roles.controlKey);
    // Recolours the first letter of each command, so it must follow the put() that colours the
    // whole row.
    for (int letter : {6, 15, 24, 31, 45, 52, 59, 65, 72}) p.fill(23, letter, 1, roles.prompt);
    p.put(24, 1, "╚" + repeat("═", 78) + "╝", roles.controlKey);
    p.fill(25, 1, 80, "00");

    p.put(2, 3, "╔" + repeat("═", 45) + "╗", roles.menu);
    for (int row = 3; row <= 19; ++row) {
        p.put(row, 3, "║" + std::string(45, ' ') + "║", roles.menu);
        p.fill(row, 50, 2, "00");
    }
    p.put(20, 3, "╚" + repeat("═", 45) + "╝", roles.menu);
    p.fill(20, 50, 2, "00");
    p.fill(21, 5, 47, "00");
    return p;
}

void expectScreen(const Screen& screen, const Picture& expected) {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        EXPECT_EQ(rowText(screen, row), expected.text[static_cast<std::size_t>(row - 1)]) << "text of row " << row;
        EXPECT_EQ(rowColors(screen, row), expected.colors[static_cast<std::size_t>(row - 1)])
            << "colours of row " << row;
    }
}

}  // namespace kx::test
