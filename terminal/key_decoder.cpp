#include "terminal/key_decoder.h"

#include <charconv>
#include <optional>

#include "console/keys.h"
#include "console/utf8.h"
#include "terminal/glyphs.h"

namespace kx {
namespace {

constexpr char ESC = control::ESCAPE;
constexpr std::size_t MAX_SEQUENCE = 32;  // longer is junk, dropped whole however it arrives
constexpr std::size_t MAX_REPLY = 512;    // an unterminated device reply longer than this is none
constexpr int DEFAULT_ESC_DELAY_MS = 50;
// A well-formed sequence of no PC key: an extended key that every menu refuses.
constexpr int FOREIGN_SCAN = 0;

DecodedInput keyInput(std::size_t length, Text text) { return {DecodedInput::Key, length, std::move(text)}; }
DecodedInput ignore(std::size_t length) { return {DecodedInput::Ignore, length, {}}; }
DecodedInput needMore() { return {DecodedInput::NeedMore, 0, {}}; }
DecodedInput extended(std::size_t length, int scanCode) { return keyInput(length, key::extended(scanCode)); }

// An unfinished sequence: wait for the rest, or drop it whole once none comes.
DecodedInput unfinished(std::size_t length, bool moreMayCome) { return moreMayCome ? needMore() : ignore(length); }

bool inRange(char c, int low, int high) {
    auto u = static_cast<unsigned char>(c);
    return u >= low && u <= high;
}

// Final letters of CSI and SS3 sequences; xterm modifiers do not change them.
int letterScan(char final) {
    switch (final) {
    case 'A': return scan::UP;
    case 'B': return scan::DOWN;
    case 'C': return scan::RIGHT;
    case 'D': return scan::LEFT;
    case 'H': return scan::HOME;
    case 'F': return scan::END;
    case 'P': case 'Q': case 'R': case 'S': return scan::F1 + (final - 'P');  // F1..F4
    case 'Z': return scan::SHIFT_TAB;
    default: return 0;
    }
}

// CSI n ~ (the first parameter; a modifier may follow after ';').
int tildeScan(int n) {
    switch (n) {
    case 1: case 7: return scan::HOME;
    case 4: case 8: return scan::END;
    case 2: return scan::INS;
    case 3: return scan::DEL;
    case 5: return scan::PAGE_UP;
    case 6: return scan::PAGE_DOWN;
    case 23: return scan::F11;
    case 24: return scan::F12;
    default: break;
    }
    if (n >= 11 && n <= 15) return scan::F1 + (n - 11);      // F1..F5
    if (n >= 17 && n <= 21) return scan::F1 + 5 + (n - 17);  // F6..F10
    return 0;
}

int firstParameter(std::string_view params) {
    int n = 0;
    std::from_chars(params.data(), params.data() + params.size(), n);
    return n;
}

// The xterm modifier after "1;", 0 when there is none.
int modifierParameter(std::string_view params) {
    const auto semicolon = params.find(';');
    return semicolon == std::string_view::npos ? 0 : firstParameter(params.substr(semicolon + 1));
}

// "1;m R" is F3 with modifier m (2..16, xterm's range); any other R a cursor report.
bool isCursorReport(std::string_view params) {
    const int modifier = modifierParameter(params);
    return params.empty() || firstParameter(params) != 1 || modifier < 2 || modifier > 16;
}

bool isDigits(std::string_view params) {
    return !params.empty() && params.find_first_not_of("0123456789") == std::string_view::npos;
}

// What the terminal sends of its own accord: focus, mouse, cursor and device
// reports, paste brackets. Never keys.
bool isTerminalReport(bool csi, std::string_view params, bool intermediates, char final) {
    if (!csi) return false;
    if (intermediates || (!params.empty() && inRange(params[0], 0x3C, 0x3F))) return true;
    switch (final) {
    case 'I': case 'O': case 'M': case 'c': case 'n': case 't': case 'x': case 'y': return true;
    case 'R': return !params.empty() && isCursorReport(params);
    case '~': return firstParameter(params) == 200 || firstParameter(params) == 201;
    default: return false;
    }
}

// ESC [ [ A..E: the Linux console's F1..F5.
DecodedInput decodeLinuxFunctionKey(std::string_view bytes, bool moreMayCome) {
    if (bytes.size() < 4) return unfinished(bytes.size(), moreMayCome);
    if (inRange(bytes[3], 'A', 'E')) return extended(4, scan::F1 + (bytes[3] - 'A'));
    return extended(4, FOREIGN_SCAN);
}

// ESC [ M and three values: an X10 mouse report. A value above 95 may come
// as a two-byte UTF-8 character (xterm's mode 1005).
DecodedInput decodeX10Mouse(std::string_view bytes, bool moreMayCome) {
    constexpr std::size_t VALUES = 3;
    std::size_t i = 3;
    for (std::size_t value = 0; value < VALUES; ++value) {
        if (i >= bytes.size()) return unfinished(bytes.size(), moreMayCome);
        const bool twoBytes = inRange(bytes[i], 0xC2, 0xDF);
        if (twoBytes && i + 1 == bytes.size()) return unfinished(bytes.size(), moreMayCome);
        i += twoBytes && inRange(bytes[i + 1], 0x80, 0xBF) ? 2 : 1;
    }
    return ignore(i);
}

// A control sequence after its introducer of `start` bytes (ESC [, ESC O, or
// an 8-bit CSI or SS3): parameter bytes, intermediate bytes, one final byte.
// rxvt's shifted, Ctrl and Ctrl+Shift editing keys end in $, ^ and @ where
// others end in ~.
DecodedInput decodeControlSequence(std::string_view bytes, std::size_t start, bool csi, bool moreMayCome) {
    std::size_t i = start;
    while (i < bytes.size() && inRange(bytes[i], 0x30, 0x3F)) ++i;
    std::size_t paramsEnd = i;
    std::string_view params = bytes.substr(start, paramsEnd - start);
    const bool rxvtKey = csi && isDigits(params) && i < bytes.size() && bytes[i] == '$';
    while (!rxvtKey && i < bytes.size() && inRange(bytes[i], 0x20, 0x2F)) ++i;
    if (i >= MAX_SEQUENCE) return {DecodedInput::Overlong, i, {}};
    if (i == bytes.size()) return unfinished(i, moreMayCome);
    // A byte that cannot end a sequence breaks it off; that byte is read on its own.
    if (!rxvtKey && !inRange(bytes[i], 0x40, 0x7E)) return ignore(i);
    std::size_t length = i + 1;
    const char final = bytes[i];
    if (isTerminalReport(csi, params, paramsEnd != i, final)) return ignore(length);
    const bool tilde = final == '~' || (isDigits(params) && (final == '$' || final == '^' || final == '@'));
    int scan = csi && tilde ? tildeScan(firstParameter(params)) : letterScan(final);
    return extended(length, scan ? scan : FOREIGN_SCAN);
}

// ESC [ or ESC O and the rest of the sequence.
DecodedInput decodeSequence(std::string_view bytes, bool moreMayCome) {
    bool csi = bytes[1] == '[';
    if (csi && bytes.size() > 2 && bytes[2] == '[') return decodeLinuxFunctionKey(bytes, moreMayCome);
    if (csi && bytes.size() > 2 && bytes[2] == 'M') return decodeX10Mouse(bytes, moreMayCome);
    return decodeControlSequence(bytes, 2, csi, moreMayCome);
}

// The 8-bit CSI and SS3 introducers, raw (9B, 8F) or as UTF-8 (C2 9B, C2 8F):
// no terminal sends keys that way, so the sequence is dropped whole.
std::optional<DecodedInput> decodeEightBitIntroducer(std::string_view bytes, bool moreMayCome) {
    if (!inRange(bytes[0], 0x80, 0xFF)) return std::nullopt;
    const std::size_t start = static_cast<unsigned char>(bytes[0]) == 0xC2 ? 2 : 1;
    if (start == 2 && bytes.size() == 1) return std::nullopt;  // the UTF-8 decoder waits for the rest
    const auto introducer = static_cast<unsigned char>(bytes[start - 1]);
    if (introducer != 0x9B && introducer != 0x8F) return std::nullopt;
    if (introducer == 0x8F)
        return bytes.size() > start ? ignore(start + 1) : unfinished(bytes.size(), moreMayCome);
    DecodedInput sequence = decodeControlSequence(bytes, start, true, moreMayCome);
    if (sequence.kind == DecodedInput::Key) return ignore(sequence.length);
    return sequence;
}

// ESC P (device control) or ESC ] (operating system command) up to BEL or
// ESC \: a device reply, dropped whole. Nothing when it never ends: then the
// bytes were Alt plus a key.
std::optional<DecodedInput> decodeReply(std::string_view bytes, bool moreMayCome) {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] == '\a') return ignore(i + 1);
        if (bytes[i] != ESC || i + 1 == bytes.size()) continue;
        if (bytes[i + 1] != '\\') return std::nullopt;
        return ignore(i + 2);
    }
    if (moreMayCome && bytes.size() < MAX_REPLY) return needMore();
    return std::nullopt;
}

// The PC's scan code for Alt plus a typed byte: the key's place on the keyboard.
int altScan(char typed) {
    struct KeyRow {
        std::string_view plain, shifted;
        int firstScan;
    };
    constexpr KeyRow ROWS[] = {{"1234567890-=", "!@#$%^&*()_+", 120},
                               {"qwertyuiop[]", "QWERTYUIOP{}", 16},
                               {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
                               {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43}};
    for (const KeyRow& row : ROWS)
        for (std::string_view keys : {row.plain, row.shifted})
            if (auto at = keys.find(typed); at != std::string_view::npos) return row.firstScan + static_cast<int>(at);
    switch (typed) {
    case control::RUBOUT: case control::BACKSPACE: return scan::ALT_BACKSPACE;
    case control::ENTER: return scan::ALT_ENTER;
    case control::TAB: return scan::ALT_TAB;
    default: return FOREIGN_SCAN;
    }
}

// One UTF-8 character: its code page 437 code, or dropped.
DecodedInput decodeCharacter(std::string_view bytes, bool moreMayCome) {
    const Utf8Step step = decodeUtf8(bytes);
    if (step.incomplete) return unfinished(bytes.size(), moreMayCome);
    auto code = step.valid ? codeOfCodePoint(step.codePoint) : std::nullopt;
    return code ? keyInput(step.length, Text(1, static_cast<char>(*code))) : ignore(step.length);
}

// Esc and the byte after it came together: Alt plus that key. Alt with a key
// that sends a sequence (ESC ESC [ A) is that key. Two Escapes are two
// Escapes however fast they come: backing out of two menus is no Alt key.
DecodedInput decodeAlt(std::string_view bytes, bool moreMayCome) {
    char typed = bytes[1];
    if (typed == ESC && bytes.size() == 2 && moreMayCome) return needMore();
    bool altSequence = typed == ESC && bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O');
    if (typed == ESC && !altSequence) return keyInput(1, key::esc);
    if (altSequence || inRange(typed, 0x80, 0xFF)) {
        DecodedInput inner = altSequence ? decodeSequence(bytes.substr(1), moreMayCome)
                                         : decodeCharacter(bytes.substr(1), moreMayCome);
        if (inner.kind == DecodedInput::NeedMore) return inner;
        if (inner.kind == DecodedInput::Key && !altSequence) return extended(inner.length + 1, FOREIGN_SCAN);
        ++inner.length;
        return inner;
    }
    return extended(2, altScan(typed));
}

DecodedInput decodeEscape(std::string_view bytes, bool moreMayCome) {
    if (bytes.size() == 1) return moreMayCome ? needMore() : keyInput(1, key::esc);
    if (bytes[1] == '[' || bytes[1] == 'O') return decodeSequence(bytes, moreMayCome);
    if (bytes[1] == 'P' || bytes[1] == ']')
        if (auto reply = decodeReply(bytes, moreMayCome)) return *reply;
    return decodeAlt(bytes, moreMayCome);
}

}  // namespace

DecodedInput decodeKey(std::string_view bytes, bool moreMayCome) {
    char first = bytes[0];
    if (first == ESC) return decodeEscape(bytes, moreMayCome);
    if (auto dropped = decodeEightBitIntroducer(bytes, moreMayCome)) return *dropped;
    if (first == control::RUBOUT || first == control::BACKSPACE) return keyInput(1, key::backspace);
    if (first == control::BREAK) return {DecodedInput::Break, 1, {}};
    if (first == '\0') return extended(1, scan::CTRL_AT);  // as the PC keyboard gives it
    if (inRange(first, 0x80, 0xFF)) return decodeCharacter(bytes, moreMayCome);
    return keyInput(1, Text(1, first));
}

int escDelayMs(const char* escDelay) {
    if (!escDelay || !*escDelay) return DEFAULT_ESC_DELAY_MS;
    std::string_view text(escDelay);
    int ms = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (error != std::errc{} || end != text.data() + text.size() || ms < 0) return DEFAULT_ESC_DELAY_MS;
    return ms;
}

}  // namespace kx
