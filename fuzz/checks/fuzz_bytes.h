#pragma once
// The fuzz input taken apart front to back; reads past the end give zeros.
#include <cstdint>
#include <string_view>

namespace kx::fuzz {

class FuzzBytes {
public:
    explicit FuzzBytes(std::string_view data) : data_(data) {}
    bool empty() const { return data_.empty(); }
    std::uint8_t byte();
    std::uint16_t word();  // two bytes, the first one high
    std::string_view take(std::size_t count);  // up to `count` bytes
    std::string_view rest() { return take(data_.size()); }

private:
    std::string_view data_;
};

}  // namespace kx::fuzz
