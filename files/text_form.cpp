#include "files/text_form.h"

namespace kx {

namespace {

constexpr unsigned char CR = '\r';
constexpr unsigned char LF = '\n';

LineEnds lineEndsOf(std::string_view head) {
    bool loneLf = false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (static_cast<unsigned char>(head[i]) != LF) continue;
        if (i > 0 && static_cast<unsigned char>(head[i - 1]) == CR) return LineEnds::CrLf;
        loneLf = true;
    }
    return loneLf ? LineEnds::Lf : LineEnds::CrLf;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for no lead byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The bounds the byte after a lead must keep: no overlong forms, no UTF-16
// surrogates, nothing past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
    if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
    if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
    if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
    return second >= 0x80 && second <= 0xBF;
}

bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Valid UTF-8 with at least one multi-byte sequence; a sequence cut by the
// end of a `cut` head counts as whole.
bool isMultiByteUtf8(std::string_view head, bool cut) {
    bool multiByte = false;
    for (std::size_t i = 0; i < head.size();) {
        const auto lead = static_cast<unsigned char>(head[i]);
        const std::size_t length = sequenceLength(lead);
        if (length == 0) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k == head.size()) return cut && multiByte;
            const auto b = static_cast<unsigned char>(head[i + k]);
            if (k == 1 ? !secondByteFits(lead, b) : !isContinuation(b)) return false;
        }
        multiByte = multiByte || length > 1;
        i += length;
    }
    return multiByte;
}

}  // namespace

TextForm textFormOfHead(std::string_view head, bool cut) { return {lineEndsOf(head), isMultiByteUtf8(head, cut)}; }

}  // namespace kx
