#include "analysis/result_format.h"

#include <charconv>
#include <cmath>

#include "console/byte_blocks.h"

namespace kx {

std::string groupedNumber(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A blank goes in where the digits left are a multiple of three: in 1204 before the 2,
        // with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

namespace {

// As printf's "%.*f" writes it, through the exact conversion.
std::string exactDecimals(double value, int places) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (error != std::errc()) return "-";
    std::string text(buffer, end);
    // A negative value that rounds to zero is shown as zero.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

constexpr double POWERS_OF_TEN[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

}  // namespace

std::string decimals(double value, int places) {
    if (!std::isfinite(value)) return "-";
    // By integer arithmetic where the rounding is plain: below a billion
    // units of the last place the product is off by less than a millionth,
    // so one not within a millionth of a half rounds as the exact binary
    // value does, which is what "%.*f" rounds.
    if (places < 0 || places > 6) return exactDecimals(value, places);
    const double units = std::fabs(value) * POWERS_OF_TEN[places];
    if (!(units < 1e9)) return exactDecimals(value, places);
    const double whole = std::floor(units);
    if (std::fabs(units - whole - 0.5) < 1e-6) return exactDecimals(value, places);
    auto n = static_cast<std::uint64_t>(whole) + (units - whole > 0.5 ? 1 : 0);
    char text[24];
    char* const end = text + sizeof text;
    char* first = end;
    const bool negative = value < 0 && n > 0;
    for (int place = 0; place <= places || n > 0; ++place) {
        if (place == places && places > 0) *--first = '.';
        *--first = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (negative) *--first = '-';
    return std::string(first, end);
}

std::string twoDecimals(double value) { return decimals(value, 2); }

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) n += blocks::characterStarts(blocks::load(text.data() + i));
    for (; i < text.size(); ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return n;
}

std::string rightAligned(std::string_view text, std::size_t width) {
    const std::size_t n = characterCount(text);
    // The test comes before the subtraction because width - n would wrap round for a longer text.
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
