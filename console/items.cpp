#include "console/items.h"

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
// held. Returns the byte that stopped it (still unread). Bytes not in
// `bulkStops`, which never make `ends` stop, may be taken in bulk.
template <class Ends>
int collect(ByteSource& source, Text& item, std::size_t limit, Ends ends, std::string_view bulkStops = {}) {
    int c = look(source);
    while (c != NO_BYTE && !ends(c) && item.size() < limit) {
        item += static_cast<char>(c);
        source.advance();
        if (!bulkStops.empty()) source.takeUntil(item, limit - item.size(), bulkStops);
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

// Every LF ends a line; a CR is an ordinary character.
std::optional<Text> takeLfLine(ByteSource& source, std::size_t pieceLimit) {
    Text line;
    int c = collect(source, line, pieceLimit, [](int b) { return b == LF; }, std::string_view("\n\x1a", 2));
    if (c == LF) source.advance();
    return line;
}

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

std::optional<Text> takeWholeLine(ByteSource& source, std::size_t pieceLimit, LineEnds ends) {
    if (look(source) == NO_BYTE) return std::nullopt;
    if (ends == LineEnds::Lf) return takeLfLine(source, pieceLimit);
    Text line;
    // A CR right after an LF of the line belongs to the line.
    auto endsLine = [&line](int c) { return c == CR && (line.empty() || line.back() != LF); };
    // Only a CR or the Ctrl+Z that ends the data can end a line (the CR, far more common, first).
    int c = collect(source, line, pieceLimit, endsLine, std::string_view("\r\x1a", 2));
    if (c != NO_BYTE && endsLine(c)) {
        source.advance();
        while (look(source) == LF) source.advance();
    }
    return line;
}

bool atDataEnd(ByteSource& source) { return look(source) == NO_BYTE; }

}  // namespace kx
