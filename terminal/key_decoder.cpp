#include "terminal/key_decoder.h"

#include <charconv>

#include "terminal/glyphs.h"

namespace kx {
namespace {

constexpr char ESC = '\x1b';
constexpr std::size_t MAX_SEQUENCE = 32;  // longer is junk, dropped whole however it arrives
constexpr int DEFAULT_ESC_DELAY_MS = 50;

DecodedInput key(std::size_t length, Text text) { return {DecodedInput::Key, length, std::move(text)}; }
DecodedInput ignore(std::size_t length) { return {DecodedInput::Ignore, length, {}}; }
DecodedInput extended(std::size_t length, int scan) { return key(length, Text{'\0', static_cast<char>(scan)}); }

// An unfinished sequence: wait for the rest, or drop it whole once none comes.
DecodedInput unfinished(std::size_t length, bool moreMayCome) {
    return moreMayCome ? DecodedInput{DecodedInput::NeedMore, 0, {}} : ignore(length);
}

bool inRange(char c, int low, int high) {
    auto u = static_cast<unsigned char>(c);
    return u >= low && u <= high;
}

// Final letters of CSI and SS3 sequences; xterm modifiers do not change them.
int letterScan(char final) {
    switch (final) {
    case 'A': return 72;  // Up
    case 'B': return 80;  // Down
    case 'C': return 77;  // Right
    case 'D': return 75;  // Left
    case 'H': return 71;  // Home
    case 'F': return 79;  // End
    case 'P': return 59;  // F1..F4
    case 'Q': return 60;
    case 'R': return 61;
    case 'S': return 62;
    default: return 0;
    }
}

// CSI n ~ (the first parameter; a modifier may follow after ';').
int tildeScan(int n) {
    switch (n) {
    case 1: case 7: return 71;  // Home
    case 4: case 8: return 79;  // End
    case 2: return 82;          // Ins
    case 3: return 83;          // Del
    case 5: return 73;          // PgUp
    case 6: return 81;          // PgDn
    default: break;
    }
    if (n >= 11 && n <= 15) return 59 + (n - 11);  // F1..F5
    if (n >= 17 && n <= 21) return 64 + (n - 17);  // F6..F10
    return 0;
}

int firstParameter(std::string_view params) {
    int n = 0;
    std::from_chars(params.data(), params.data() + params.size(), n);
    return n;
}

// ESC [ [ A..E: the Linux console's F1..F5.
DecodedInput decodeLinuxFunctionKey(std::string_view bytes, bool moreMayCome) {
    if (bytes.size() < 4) return unfinished(bytes.size(), moreMayCome);
    if (inRange(bytes[3], 'A', 'E')) return extended(4, 59 + (bytes[3] - 'A'));
    return ignore(4);
}

// ESC [ or ESC O, parameter bytes, intermediate bytes, one final byte.
DecodedInput decodeSequence(std::string_view bytes, bool moreMayCome) {
    bool csi = bytes[1] == '[';
    if (csi && bytes.size() > 2 && bytes[2] == '[') return decodeLinuxFunctionKey(bytes, moreMayCome);
    std::size_t i = 2;
    while (i < bytes.size() && inRange(bytes[i], 0x30, 0x3F)) ++i;
    std::size_t paramsEnd = i;
    while (i < bytes.size() && inRange(bytes[i], 0x20, 0x2F)) ++i;
    if (i >= MAX_SEQUENCE) return {DecodedInput::Overlong, i, {}};
    if (i == bytes.size()) return unfinished(i, moreMayCome);
    // A byte that cannot end a sequence breaks it off; that byte is read on its own.
    if (!inRange(bytes[i], 0x40, 0x7E)) return ignore(i);
    std::size_t length = i + 1;
    std::string_view params = bytes.substr(2, paramsEnd - 2);
    if (paramsEnd != i || (!params.empty() && inRange(params[0], 0x3C, 0x3F))) return ignore(length);
    int scan = csi && bytes[i] == '~' ? tildeScan(firstParameter(params)) : letterScan(bytes[i]);
    return scan ? extended(length, scan) : ignore(length);
}

DecodedInput decodeEscape(std::string_view bytes, bool moreMayCome) {
    if (bytes.size() == 1) return moreMayCome ? DecodedInput{DecodedInput::NeedMore, 0, {}} : key(1, "\x1b");
    if (bytes[1] == '[' || bytes[1] == 'O') return decodeSequence(bytes, moreMayCome);
    return key(1, "\x1b");  // Esc, then the next byte as a key of its own
}

// One UTF-8 character: its code page 437 code, or dropped.
DecodedInput decodeUtf8(std::string_view bytes, bool moreMayCome) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) return ignore(1);
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return unfinished(i, moreMayCome);
        if (!inRange(bytes[i], 0x80, 0xBF)) return ignore(i);
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    auto code = codeOfCodePoint(codePoint);
    return code ? key(length, Text(1, static_cast<char>(*code))) : ignore(length);
}

}  // namespace

DecodedInput decodeKey(std::string_view bytes, bool moreMayCome) {
    char first = bytes[0];
    if (first == ESC) return decodeEscape(bytes, moreMayCome);
    if (first == '\x7f' || first == '\b') return key(1, "\b");
    if (first == '\x1c') return {DecodedInput::Break, 1, {}};
    if (first == '\0') return extended(1, 3);  // Ctrl+@, as the PC keyboard gives it
    if (inRange(first, 0x80, 0xFF)) return decodeUtf8(bytes, moreMayCome);
    return key(1, Text(1, first));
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
