#pragma once
// The fixed colour numbers the option screens use besides the roles.

namespace kx {

inline constexpr int BLACK = 0;
inline constexpr int LIGHT_GREY = 7;
inline constexpr int BRIGHT_WHITE = 15;

}  // namespace kx
