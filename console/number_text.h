#pragma once
// Printed number forms and the number conversion of typed and file items.
#include <cstdint>

#include "console/text.h"

namespace kx {

// Sign position, digits, one trailing blank: " 7 ", "-3 ".
Text printedNumber(int value);

// The error report's text: "Error", the code, " at pgm-ctr:", the location,
// each number in its printed form ("Error 53  at pgm-ctr: 120 ").
Text errorReportText(const RunError& error);

// Two columns right-aligned; "%" plus the printed form without its sign blank
// when the value does not fit.
Text formatNumber2(int value);

// Longest numeric prefix (sign, digits, point, E/D exponent, or &H &B &O &Q &
// bases) converted; anything else gives 0. Never fails.
double convertNumber(const Text& s);

// Nearest integer, halves to even; error 6 outside -32768..32767.
std::int16_t toInt16(double value, Where where = Where::current());

}  // namespace kx
