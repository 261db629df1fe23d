#pragma once
// The fuzz checks. Each takes arbitrary bytes, drives one part of the console
// layer with them and throws CheckFailure when an invariant fails. Files they
// write go to the current directory.
#include <string_view>

namespace kx::fuzz {

// The first byte plans a mix of item reads; the rest is a file, read as items
// from memory and from disk alike, loaded as a Kx.Set, and loaded and saved
// by the editor.
void checkFileItems(std::string_view data);

// Terminal bytes decoded whole, byte by byte and cut where the input says:
// the keys are the same however the reads split them.
void checkKeyDecoder(std::string_view data);

// A stream of screen operations and line entries on scripted keys.
void checkLineEntry(std::string_view data);

// Any bytes segmented by the engine's two tiers and by ICU alone, as they
// come and as a text is read: the same words, numbers and kinds. And the
// search's candidate lines hold every line with a hit of one of its words.
void checkWordTiers(std::string_view data);

// The first byte gives a width, the second a piece size, the rest a text:
// re-flowed, every word is there in order, unchanged, lines within the width.
void checkReflowWords(std::string_view data);

// The first byte gives n (and numbers as words on its top bit), the rest a
// text, read twice as two texts: its word sequences counted with the
// table's spill forced at every step are those counted in memory.
void checkNgramSpill(std::string_view data);

}  // namespace kx::fuzz
