#pragma once
// An expected screen: 25 rows of text and of colour codes, built from the
// empty frame and menu box, with texts put on it as the menus place them.
#include <array>
#include <string>

#include "console/screen.h"
#include "tests/support/headless.h"

namespace kx::test {

// The colour codes of the three roles, as rowColors shows them ("F1").
struct RoleColors {
    std::string menu;
    std::string prompt;
    std::string controlKey;
};

// UTF-8 box characters to their code page 437 bytes; ASCII unchanged.
std::string cp437(const std::string& utf8);

struct Picture {
    std::array<std::string, SCREEN_ROWS> text;
    std::array<std::string, SCREEN_ROWS> colors;  // two characters per cell

    // Puts a UTF-8 text at (row, column) in one colour code; it must fit the row.
    void put(int row, int column, const std::string& utf8, const std::string& color);
    void fill(int row, int column, int count, const std::string& color);
};

// The frame with the command bar and the empty menu box, in these colours.
Picture menuFrame(const RoleColors& roles);

// A screen cleared to blanks in one colour.
Picture blankScreen(const std::string& color);

// Compares row by row, so a failure names the row.
void expectScreen(const Screen& screen, const Picture& expected);

}  // namespace kx::test
