#pragma once
// Texts are 8-bit strings of at most MAX_TEXT characters; the text functions
// the programs rely on, with their error codes.
#include <cstdint>
#include <string>

#include "console/run_error.h"

namespace kx {

using Text = std::string;

constexpr std::size_t MAX_TEXT = 32767;

int textLength(const Text& s);
int charCode(const Text& s, Where where = Where::current());                 // error 5 when empty
Text charText(int code, Where where = Where::current());                      // error 5 outside 0..255
Text leftPart(const Text& s, int n, Where where = Where::current());          // error 5 when n < 0

// A typed text as a file line may hold it: without the Ctrl+Z that would end
// the file and the line feeds that would end the line when it is read back.
Text storableText(Text typed);

}  // namespace kx
