#include "analysis/result_format.h"

#include <charconv>
#include <cmath>

#include "analysis/byte_blocks.h"

namespace kx {

std::string groupedNumber(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

std::string decimals(double value, int places) {
    // As printf's "%.*f", and far faster for lists of many words.
    if (!std::isfinite(value)) return "-";
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (error != std::errc()) return "-";
    std::string text(buffer, end);
    // A negative value that rounds to zero is shown as zero.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string twoDecimals(double value) {
    // Hundredths by integer arithmetic where the rounding is plain: below a
    // billion hundredths the product is off by less than a millionth, so one
    // not within a millionth of a half rounds as the exact binary value does,
    // which is what "%.2f" rounds.
    const double hundredths = value * 100.0;
    if (!(hundredths >= 0.0 && hundredths < 1e9)) return decimals(value, 2);
    const double whole = std::floor(hundredths);
    if (std::fabs(hundredths - whole - 0.5) < 1e-6) return decimals(value, 2);
    auto n = static_cast<std::uint64_t>(whole) + (hundredths - whole > 0.5 ? 1 : 0);
    char text[24];
    char* const end = text + sizeof text;
    char* first = end;
    for (int place = 0; place < 3 || n > 0; ++place) {
        if (place == 2) *--first = '.';
        *--first = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return std::string(first, end);
}

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) n += blocks::characterStarts(blocks::load(text.data() + i));
    for (; i < text.size(); ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return n;
}

std::string rightAligned(std::string_view text, std::size_t width) {
    const std::size_t n = characterCount(text);
    return std::string(n < width ? width - n : 0, ' ') + std::string(text);
}

std::string leftAligned(std::string_view text, std::size_t width) {
    const std::size_t n = characterCount(text);
    return std::string(text) + std::string(n < width ? width - n : 0, ' ');
}

std::string textCount(std::size_t n) { return groupedNumber(n) + (n == 1 ? " text" : " texts"); }

std::string counted(std::uint64_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string alignedRow(const std::vector<std::string>& cells, std::size_t first, const std::vector<std::size_t>& widths) {
    std::string row = leftAligned(cells[0], first);
    for (std::size_t i = 1; i < cells.size() && i <= widths.size(); ++i) row += rightAligned(cells[i], widths[i - 1]);
    return row;
}

}  // namespace kx
