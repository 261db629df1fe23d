/*
 * Replaces control characters with '?' in a stream that may be cut anywhere: pass() carries an
 * undecided last byte over in held_ to its next call, and finish() settles it when the stream
 * ends.
 */
#include "console/terminal_safe.h"

namespace kx {

namespace {

bool isC1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

}  // namespace

std::string TerminalSafe::pass(std::string_view piece) {
    std::string text = held_ + std::string(piece), out;
    held_.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool last = i + 1 == text.size();
        // A CR counts as layout only before an LF, and 0xC2 begins a C1 only before 0x80 to 0x9F,
        // so neither can be judged until the next byte is there.
        if (last && (c == '\r' || (utf8_ && c == 0xC2))) {
            held_.push_back(text[i]);
            break;
        }
        const auto next = static_cast<unsigned char>(last ? '\0' : text[i + 1]);
        const bool layout = keepLayout_ && (c == '\t' || c == '\n' || (c == '\r' && next == '\n'));
        if (utf8_ && c == 0xC2 && isC1(next)) {
            out.push_back('?');
            // The pair C2 9B becomes one '?', not two.
            ++i;
        } else if ((c < 0x20 && !layout) || c == 0x7F || (!utf8_ && isC1(c))) {
            out.push_back('?');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string TerminalSafe::finish() {
    std::string out;
    for (char c : held_) out.push_back(c == '\r' ? '?' : c);
    held_.clear();
    return out;
}

std::string terminalSafe(std::string_view text, bool keepLayout, bool utf8) {
    TerminalSafe safe(keepLayout, utf8);
    return safe.pass(text) + safe.finish();
}

}  // namespace kx
