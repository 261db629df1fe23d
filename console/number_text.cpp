#include "console/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <string>

namespace kx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value of a hex, octal or binary digit, or -1 when c is none in that base.
int digitValue(char c, int base) {
    int value = -1;
    if (isDigit(c))
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < base ? value : -1;
}

// The digits after "&": H hex, B binary, O or Q octal, else octal at once.
double basedNumber(const Text& s) {
    int base = 8;
    std::size_t i = 1;
    if (i < s.size()) {
        switch (s[i]) {
        case 'H': case 'h': base = 16; ++i; break;
        case 'B': case 'b': base = 2; ++i; break;
        case 'O': case 'o': case 'Q': case 'q': ++i; break;
        default: break;
        }
    }
    double value = 0;
    for (; i < s.size() && digitValue(s[i], base) >= 0; ++i) value = value * base + digitValue(s[i], base);
    return value;
}

std::size_t skipDigits(const Text& s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// Converts in the C locale whatever locale the program runs in.
double cLocaleValue(const std::string& number) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(number.c_str(), nullptr, cLocale);
}

// Sign, digits with an optional point, then an E or D exponent when it has digits.
double decimalNumber(const Text& s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const std::size_t integerEnd = skipDigits(s, i);
    std::size_t end = integerEnd;
    bool hasDigit = integerEnd > i;
    if (end < s.size() && s[end] == '.') {
        const std::size_t fractionEnd = skipDigits(s, end + 1);
        hasDigit = hasDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigit) return 0;
    std::string number = s.substr(0, end);
    if (end < s.size() && (s[end] == 'E' || s[end] == 'e' || s[end] == 'D' || s[end] == 'd')) {
        std::size_t exponent = end + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-')) ++exponent;
        const std::size_t exponentEnd = skipDigits(s, exponent);
        if (exponentEnd > exponent) number += 'e' + s.substr(end + 1, exponentEnd - end - 1);
    }
    return cLocaleValue(number);
}

// Halves go to the even neighbour, as in the default rounding mode; done by
// hand, since the one call of the maths library would make every program load it.
double nearestWhole(double value) {
    constexpr double TWO_TO_52 = 4503599627370496.0;  // from here on every double is whole
    if (!(value > -TWO_TO_52 && value < TWO_TO_52)) return value;
    return value >= 0 ? (value + TWO_TO_52) - TWO_TO_52 : (value - TWO_TO_52) + TWO_TO_52;
}

}  // namespace

Text printedNumber(int value) {
    const long long wide = value;
    return (wide < 0 ? "-" : " ") + std::to_string(std::llabs(wide)) + " ";
}

Text errorReportText(const RunError& error) {
    return "Error" + printedNumber(error.code) + " at pgm-ctr:" + printedNumber(error.location);
}

Text formatNumber2(int value) {
    if (value >= -9 && value <= 99) {
        const Text digits = std::to_string(value);
        return digits.size() == 1 ? " " + digits : digits;
    }
    return "%" + printedNumber(value).substr(value < 0 ? 0 : 1);
}

double convertNumber(const Text& s) {
    if (!s.empty() && s[0] == '&') return basedNumber(s);
    return decimalNumber(s);
}

std::int16_t toInt16(double value, Where where) {
    const double rounded = nearestWhole(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) raiseError(OVERFLOW_ERROR, where);
    return static_cast<std::int16_t>(rounded);
}

}  // namespace kx
