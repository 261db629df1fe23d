#pragma once
// Bytes as lower-case hex digits, for state carried in environment variables.
#include <optional>
#include <string_view>

#include "console/text.h"

namespace kx {

Text toHex(std::string_view bytes);
// Nothing when `hex` has an odd length or a character that is no hex digit.
std::optional<Text> fromHex(std::string_view hex);

}  // namespace kx
