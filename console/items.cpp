#include "console/items.h"

#include <algorithm>

#include "console/text_input.h"

namespace kx {

namespace {

constexpr int CTRL_Z = 26;
constexpr int BLANK = ' ';
constexpr int TAB = '\t';
constexpr int COMMA = ',';
constexpr int CR = '\r';
constexpr int LF = '\n';
constexpr int QUOTE = '"';

// The next byte, with a Ctrl+Z read as the end of the data.
int look(ByteSource& source) {
    int c = source.peek();
    return c == CTRL_Z ? NO_BYTE : c;
}

void skipBlanks(ByteSource& source) {
    while (look(source) == BLANK) source.advance();
}

bool isLineEnd(int c) { return c == CR || c == LF; }

// A CR or an LF with the LFs right after it; after an LF also one CR.
void skipLineEnd(ByteSource& source) {
    int first = look(source);
    source.advance();
    while (look(source) == LF) source.advance();
    if (first == LF && look(source) == CR) source.advance();
}

// Blanks and tabs, then one comma or one line end; anything else stays.
void skipSeparator(ByteSource& source) {
    while (look(source) == BLANK || look(source) == TAB) source.advance();
    int c = look(source);
    if (c == COMMA)
        source.advance();
    else if (isLineEnd(c))
        skipLineEnd(source);
}

bool endsNumber(int c) { return c == BLANK || c == COMMA || isLineEnd(c); }
bool endsUnquotedText(int c) { return c == COMMA || isLineEnd(c); }

// Collects bytes until `ends` says stop, the data ends or `limit` bytes are
// held. Returns the byte that stopped it (still unread).
template <class Ends>
int collect(ByteSource& source, Text& item, std::size_t limit, Ends ends) {
    int c = look(source);
    while (c != NO_BYTE && !ends(c) && item.size() < limit) {
        item += static_cast<char>(c);
        source.advance();
        c = look(source);
    }
    return c;
}

// The data ending before an item has reached ITEM_LIMIT ends it inside; an
// item of ITEM_LIMIT is whole, and what follows belongs to the next item.
bool endedInside(int c, const Text& item) { return c == NO_BYTE && item.size() < ITEM_LIMIT; }

std::optional<Text> takeQuotedText(ByteSource& source) {
    source.advance();  // the opening quote
    Text item;
    int c = collect(source, item, ITEM_LIMIT, [](int b) { return b == QUOTE; });
    if (endedInside(c, item)) return std::nullopt;
    if (c == QUOTE) {
        source.advance();
        skipSeparator(source);
    }
    return item;
}

std::optional<Text> takeUnquotedText(ByteSource& source) {
    Text item;
    int c = collect(source, item, ITEM_LIMIT, endsUnquotedText);
    if (endedInside(c, item)) return std::nullopt;
    if (endsUnquotedText(c)) skipSeparator(source);
    return item;
}

// By the file rules a CR ends a line, save one right after an LF of the
// line, which belongs to it; `before` is the byte before the CR, NO_BYTE at
// the line's start.
bool crEndsLine(int before) { return before != LF; }

int lastByte(const Text& line) { return line.empty() ? NO_BYTE : static_cast<unsigned char>(line.back()); }

// Where in `bytes`, which follow `line`, the line stops: at the CR that
// ends it or a Ctrl+Z; in a Unix text file at its LF or a Ctrl+Z, a CR
// being an ordinary character there. bytes.size() when it goes on.
std::size_t lineStop(std::string_view bytes, const Text& line, LineEnds ends) {
    if (ends == LineEnds::Lf) return bytesBeforeStops(bytes, std::string_view("\n\x1a", 2));
    for (std::size_t from = 0;;) {
        // The CR, far more common, first.
        const std::size_t at = from + bytesBeforeStops(bytes.substr(from), std::string_view("\r\x1a", 2));
        if (at == bytes.size() || bytes[at] != CR) return at;
        if (crEndsLine(at > 0 ? static_cast<unsigned char>(bytes[at - 1]) : lastByte(line))) return at;
        from = at + 1;
    }
}

// The line end after `line`, where it stopped on one: a CR and the LFs
// right after it, or an LF in a Unix text file.
void takeLineEnd(ByteSource& source, const Text& line, LineEnds ends) {
    const int c = look(source);
    if (ends == LineEnds::Lf) {
        if (c == LF) source.advance();
    } else if (c == CR && crEndsLine(lastByte(line))) {
        source.advance();
        while (look(source) == LF) source.advance();
    }
}

// The most bytes a line is looked for in at once; a longer one takes several looks.
constexpr std::size_t LINE_SCAN = 4096;

}  // namespace

void ByteSource::takeUntil(Text&, std::size_t, std::string_view) {}

std::optional<Text> takeNumberText(ByteSource& source) {
    skipBlanks(source);
    if (look(source) == NO_BYTE) return std::nullopt;
    Text item;
    int c = collect(source, item, ITEM_LIMIT, endsNumber);
    if (c != NO_BYTE && endsNumber(c)) skipSeparator(source);
    return item;
}

std::optional<Text> takeTextItem(ByteSource& source) {
    skipBlanks(source);
    int c = look(source);
    if (c == NO_BYTE) return std::nullopt;
    return c == QUOTE ? takeQuotedText(source) : takeUnquotedText(source);
}

std::optional<Text> takeWholeLine(TextInput& source, std::size_t pieceLimit, LineEnds ends) {
    Text line;
    if (!takeWholeLineInto(source, line, pieceLimit, ends)) return std::nullopt;
    return line;
}

bool takeWholeLineInto(TextInput& source, Text& line, std::size_t pieceLimit, LineEnds ends) {
    line.clear();
    if (look(source) == NO_BYTE) return false;
    // Taken straight from the source's buffer, up to the stop found there.
    for (;;) {
        bool more = false;
        const std::string_view held = source.head(std::min(pieceLimit - line.size(), LINE_SCAN), more);
        const std::size_t taken = lineStop(held, line, ends);
        line.append(held.substr(0, taken));
        source.skip(taken);
        if (taken < held.size() || !more || line.size() == pieceLimit) break;
    }
    takeLineEnd(source, line, ends);
    return true;
}

bool atDataEnd(ByteSource& source) { return look(source) == NO_BYTE; }

}  // namespace kx
