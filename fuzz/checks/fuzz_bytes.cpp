/*
 * Each read drops its bytes from the front of the view; nothing is copied, so the caller's data
 * must outlive the pieces taken.
 */
#include "fuzz/checks/fuzz_bytes.h"

namespace kx::fuzz {

std::uint8_t FuzzBytes::byte() {
    if (data_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(data_.front());
    data_.remove_prefix(1);
    return b;
}

std::uint16_t FuzzBytes::word() {
    // Read in its own statement because the operands of | have no fixed order.
    const std::uint8_t high = byte();
    return static_cast<std::uint16_t>(high << 8 | byte());
}

std::string_view FuzzBytes::take(std::size_t count) {
    const std::string_view taken = data_.substr(0, count);
    data_.remove_prefix(taken.size());
    return taken;
}

}  // namespace kx::fuzz
