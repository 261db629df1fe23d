#pragma once
// The file-item rules (number items, text items, whole lines) over a byte
// source. Pure: no files, no errors of their own, so the rules can be tested
// and fuzzed on bytes in memory. A Ctrl+Z counts as the end of the data.
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/file_services.h"
#include "console/text.h"

namespace kx {

inline constexpr int NO_BYTE = -1;

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual int peek() = 0;      // the next byte 0..255, or NO_BYTE after the last
    virtual void advance() = 0;  // consumes the byte peek() gave
    // Consumes and appends to `into` at most `most` of the next bytes, none of
    // them in `stops`; the byte it stops at stays next. A source with a buffer
    // takes them in bulk; by default none are taken, so peek and advance take each.
    virtual void takeUntil(Text& into, std::size_t most, std::string_view stops);
};

// Each taker returns nothing when the data ends where an item is still
// needed (input past end); the bytes it consumed stay consumed.

// The collected text of a number item, for the number conversion.
std::optional<Text> takeNumberText(ByteSource& source);
std::optional<Text> takeTextItem(ByteSource& source);
class TextInput;

// The rest of the line, in pieces of at most pieceLimit (>= 1) bytes: up to
// its CR by the file rules, or up to its LF in a Unix text file.
std::optional<Text> takeWholeLine(TextInput& source, std::size_t pieceLimit = ITEM_LIMIT,
                                  LineEnds ends = LineEnds::CrLf);
// The same into `line`, which keeps its room from line to line; false
// where takeWholeLine gives nothing.
bool takeWholeLineInto(TextInput& source, Text& line, std::size_t pieceLimit, LineEnds ends);
// True when the next byte is a Ctrl+Z or there is none.
bool atDataEnd(ByteSource& source);

}  // namespace kx
