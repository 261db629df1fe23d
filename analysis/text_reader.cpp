#include "analysis/text_reader.h"

#include <cstring>

#include "console/code_page.h"
#include "console/text_form.h"
#include "console/utf8.h"
#include "host/locale.h"

namespace kx {

struct TextReader::State {
    std::unique_ptr<TextInput> source;
    std::size_t pieceLimit;
    TextForm form;
    bool endsJudged = true;   // false until the first line end after a head without one
    bool binary = false;
    std::uint64_t line = 1;
    bool inLine = false;      // the last piece left its line going on
    std::string rawCarry;     // a UTF-8 sequence cut by the end of a piece
    std::string carry;        // a line's tail after its last blank, for the next piece
    std::string text;         // the piece as UTF-8
    Text raw;                 // the piece as read; its room kept, as the text's is
};

namespace {

// The first byte at or after `from` that is not ASCII; the size when none.
std::size_t firstNonAscii(std::string_view bytes, std::size_t from) { return from + asciiPrefix(bytes.substr(from)); }

// Nothing to convert: ASCII, or valid UTF-8 in a UTF-8 text.
bool readsAsItIs(std::string_view bytes, bool utf8) {
    for (std::size_t i = firstNonAscii(bytes, 0); i < bytes.size(); i = firstNonAscii(bytes, i)) {
        if (!utf8) return false;
        const Utf8Step step = decodeUtf8(bytes.substr(i));
        if (!step.valid) return false;
        i += static_cast<std::size_t>(step.length);
    }
    return true;
}

void appendCodePage(unsigned char c, std::string& out) {
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else
        out += encodeUtf8(codePointOf(c));
}

// The bytes as UTF-8: each valid sequence of a UTF-8 text as it is, every
// other byte through the code page.
void appendAsUtf8(std::string_view bytes, bool utf8, std::string& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t ascii = firstNonAscii(bytes, i);
        out.append(bytes.substr(i, ascii - i));
        i = ascii;
        if (i == bytes.size()) break;
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (utf8) {
            const Utf8Step step = decodeUtf8(bytes.substr(i));
            if (step.valid) {
                out.append(bytes.substr(i, static_cast<std::size_t>(step.length)));
                i += static_cast<std::size_t>(step.length);
                continue;
            }
        }
        appendCodePage(c, out);
        ++i;
    }
}

// Moves a multi-byte sequence cut by the end of `raw` to `carry`.
void keepCutSequence(Text& raw, std::string& carry) {
    const std::size_t from = raw.size() > 3 ? raw.size() - 3 : 0;
    for (std::size_t i = raw.size(); i > from; --i) {
        const auto c = static_cast<unsigned char>(raw[i - 1]);
        if (c < 0xC0) continue;
        if (decodeUtf8(std::string_view(raw).substr(i - 1)).incomplete) {
            carry.assign(raw, i - 1);
            raw.resize(i - 1);
        }
        return;
    }
}

// Until its first line end a text is one line in either form: taken up to
// the first CR or LF, which judges the form of the rest.
std::optional<Text> takeFirstLine(TextInput& source, std::size_t room, LineEnds& ends, bool& judged) {
    if (atDataEnd(source)) return std::nullopt;
    Text raw;
    source.takeUntil(raw, room, std::string_view("\r\n\x1a", 3));
    const int first = source.peek();
    if (first != '\r' && first != '\n') return raw;
    ends = lineEndsOfFirstEnd(first);
    judged = true;
    if (raw.size() < room) raw += takeWholeLine(source, room - raw.size(), ends).value_or(Text());
    return raw;
}

}  // namespace

TextReader::TextReader(std::unique_ptr<TextInput> source, std::size_t pieceLimit)
    : state_(std::make_unique<State>()) {
    state_->source = std::move(source);
    state_->pieceLimit = pieceLimit < 2 ? 2 : pieceLimit;
    bool cut = false;
    const std::string_view head = state_->source->head(TEXT_FORM_SCAN, cut);
    state_->binary = std::memchr(head.data(), '\0', head.size()) != nullptr;
    state_->form = textFormOfHead(head, cut, localeIsUtf8());
    state_->endsJudged = !lineEndsFollowHead(head, cut);
    state_->source->check();
}

TextReader::~TextReader() = default;

TextForm TextReader::form() const { return state_->form; }

bool TextReader::binary() const { return state_->binary; }

bool TextReader::next(TextPiece& piece) {
    State& s = *state_;
    if (s.binary) return false;
    // A piece of the line is taken up to the limit less what was carried.
    const std::size_t room = s.pieceLimit > s.carry.size() ? s.pieceLimit - s.carry.size() : 1;
    const std::uint64_t before = s.source->consumed();
    Text& raw = s.raw;
    bool taken = true;
    if (s.endsJudged) {
        taken = takeWholeLineInto(*s.source, raw, room, s.form.lineEnds);
    } else if (std::optional<Text> first = takeFirstLine(*s.source, room, s.form.lineEnds, s.endsJudged)) {
        raw = std::move(*first);
    } else {
        taken = false;
    }
    s.source->check();
    if (!taken) {
        if (s.carry.empty() && s.rawCarry.empty()) return false;
        raw.clear();  // the text ended inside a long line: its tail
    }
    // Cut at the limit, with its line end still to come.
    const bool goesOn =
        raw.size() == room && s.source->consumed() - before == room && !atDataEnd(*s.source);
    // By the line rules a CR right after an LF of the line belongs to it:
    // a cut between the two must not end the line at that CR.
    if (goesOn && s.form.lineEnds == LineEnds::CrLf && raw.back() == '\n' && s.source->peek() == '\r') {
        raw.push_back('\r');
        s.source->advance();
    }
    if (!s.rawCarry.empty()) raw.insert(0, s.rawCarry);
    s.rawCarry.clear();
    if (goesOn && s.form.utf8) keepCutSequence(raw, s.rawCarry);
    if (s.carry.empty() && readsAsItIs(raw, s.form.utf8)) {
        s.text.swap(raw);
    } else {
        s.text.clear();
        s.text.swap(s.carry);
        appendAsUtf8(raw, s.form.utf8, s.text);
    }
    if (goesOn) {
        // Cut after the last ASCII blank, so that no word is split.
        const std::size_t blank = s.text.find_last_of(" \t");
        if (blank != std::string::npos && blank + 1 < s.text.size()) {
            s.carry.assign(s.text, blank + 1);
            s.text.resize(blank + 1);
        }
    }
    piece.text = s.text;
    piece.line = s.line;
    piece.lineGoesOn = goesOn;
    piece.stretch = false;
    s.inLine = goesOn;
    if (!goesOn) ++s.line;
    return true;
}

namespace {

// The length of the stretch of `held` up to its last line end (in a DOS
// text its last CR or LF), 0 when it has none or holds a Ctrl+Z (the end of
// the data, found line by line).
std::size_t wholeLinesIn(std::string_view held, LineEnds ends) {
    const auto endsLine = [ends](char c) { return c == '\n' || (ends == LineEnds::CrLf && c == '\r'); };
    std::size_t end = held.size();
    while (end > 0 && !endsLine(held[end - 1])) --end;
    if (end == 0 || std::memchr(held.data(), '\x1a', end) != nullptr) return 0;
    return end;
}

}  // namespace

bool TextReader::nextStretch(TextPiece& piece) {
    State& s = *state_;
    if (s.binary) return false;
    // A head still judging its line ends, or a long line being cut, goes on line by line.
    if (!s.endsJudged || s.inLine) return next(piece);
    bool cut = false;
    const std::string_view held = s.source->head(STRETCH, cut);
    s.source->check();
    const std::size_t length = wholeLinesIn(held, s.form.lineEnds);
    if (length == 0) return next(piece);
    const std::string_view stretch = held.substr(0, length);
    if (readsAsItIs(stretch, s.form.utf8)) {
        s.text.assign(stretch);
    } else {
        s.text.clear();
        appendAsUtf8(stretch, s.form.utf8, s.text);
    }
    s.source->skip(length);
    piece.text = s.text;
    piece.line = 0;
    piece.lineGoesOn = false;
    piece.stretch = true;
    return true;
}

}  // namespace kx
