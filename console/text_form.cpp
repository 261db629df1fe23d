#include "console/text_form.h"

#include "console/utf8.h"

namespace kx {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// A Unix text file has more lone LFs than CR LFs. A CR LF that ends the file
// does not count: it is what a Unix save writes after a last line that ends
// in a CR, and a CR LF save only adds CR LFs, so the form stays the same
// through saves in either form.
LineEnds lineEndsOf(std::string_view head, bool cut) {
    if (!cut && head.ends_with("\r\n")) head.remove_suffix(2);
    std::size_t loneLf = 0, crLf = 0;
    for (auto at = head.find(LF); at != std::string_view::npos; at = head.find(LF, at + 1)) {
        if (at > 0 && head[at - 1] == CR)
            ++crLf;
        else
            ++loneLf;
    }
    return loneLf > crLf ? LineEnds::Lf : LineEnds::CrLf;
}

struct Utf8Scan {
    bool valid = true;
    bool multiByte = false;
};

// Whether `head` is valid UTF-8 and holds a multi-byte sequence; a sequence
// cut by the end of a `cut` head counts as whole.
Utf8Scan scanUtf8(std::string_view head, bool cut) {
    Utf8Scan scan;
    for (;;) {
        head.remove_prefix(asciiPrefix(head));
        if (head.empty()) return scan;
        const Utf8Step step = decodeUtf8(head);
        if (step.incomplete && cut) return scan;
        if (!step.valid) return {false, scan.multiByte};
        scan.multiByte = scan.multiByte || step.length > 1;
        head.remove_prefix(static_cast<std::size_t>(step.length));
    }
}

}  // namespace

bool lineEndsFollowHead(std::string_view head, bool cut) { return cut && head.find_first_of("\r\n") == std::string_view::npos; }

LineEnds lineEndsOfFirstEnd(int first) { return first == LF ? LineEnds::Lf : LineEnds::CrLf; }

TextForm textFormOfHead(std::string_view head, bool cut, bool utf8Locale) {
    TextForm form;
    form.lineEnds = lineEndsOf(head, cut);
    form.byteOrderMark = head.starts_with(UTF8_BYTE_ORDER_MARK);
    const Utf8Scan scan = scanUtf8(head, cut);
    form.utf8 = form.byteOrderMark || (scan.valid && (utf8Locale || scan.multiByte));
    return form;
}

}  // namespace kx
