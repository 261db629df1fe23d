#pragma once
// Text on its way to a terminal, which would act on the control characters
// in it (a new title, colours, a cleared screen): a file name, a context or
// a term may come from another user. Each control character is shown as
// '?', as ls -q does: C0 but the layout's tab, LF and CR LF where `layout`
// is kept, DEL, and C1 in its UTF-8 form; outside a UTF-8 locale, where a
// terminal may take the bytes 0x80 to 0x9F themselves as C1, those too.
#include <string>
#include <string_view>

namespace kx {

class TerminalSafe {
public:
    TerminalSafe(bool keepLayout, bool utf8) : keepLayout_(keepLayout), utf8_(utf8) {}

    // One piece of a stream made safe; a CR or a lead byte at its end waits
    // for the next piece to say what it is.
    std::string pass(std::string_view piece);
    // What is still waiting, at the end of the stream.
    std::string finish();

private:
    bool keepLayout_, utf8_;
    std::string held_;
};

// A whole text made safe.
std::string terminalSafe(std::string_view text, bool keepLayout, bool utf8);

}  // namespace kx
