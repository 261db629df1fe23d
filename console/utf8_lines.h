#pragma once
// The lines of a UTF-8 text as the programs hold them: one code page 437 code
// per character, and, for a line that has characters code page 437 lacks,
// what it takes to show, search and write it back unchanged. Pure.
#include <string>
#include <string_view>
#include <vector>

#include "console/text.h"

namespace kx {

// The code shown in a placeholder cell: a character without a code page 437
// code, or an invalid byte.
inline constexpr unsigned char PLACEHOLDER = 254;

// What a line whose codes do not encode back to its bytes keeps: those bytes,
// and which cells are placeholders. Empty for every other line.
struct KeptLine {
    std::string bytes;
    std::vector<bool> placeholders;  // one per code when the line has any; else empty
    bool empty() const { return bytes.empty(); }
};

struct Utf8Line {
    Text codes;
    KeptLine kept;
};

// Codes 0..127 stand for themselves; a character with a code page 437 glyph
// from 128 up, or a letter and a combining mark that make one, becomes its
// code, and a typographic character with a look-alike (lookAlikeOf) that
// code; anything else is a placeholder cell, one per character or invalid
// byte. A line that folds or shows a look-alike keeps its bytes.
Utf8Line decodeUtf8Line(std::string bytes);

// The UTF-8 bytes of a line of code page 437 codes.
std::string encodeUtf8Line(const Text& codes);

// Appends the code page 437 codes of `utf8`, one per character, without
// folding marks; false, with `out` cut short, when a character has no code or
// a byte is invalid.
bool appendCodePage437(std::string_view utf8, std::string& out);

// What a line is written as: its kept bytes, else the UTF-8 of its codes.
std::string utf8LineBytes(const Text& codes, const KeptLine& kept);

// Where `term` first stands among the shown characters of a line, by codes:
// no match takes in a placeholder cell. 1-based, 0 if none.
int findShownText(const Text& codes, const std::vector<bool>& placeholders, const Text& term);

}  // namespace kx
