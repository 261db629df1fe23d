#include "console/handed_screen.h"

#include <charconv>

namespace kx {

namespace {

constexpr char SEPARATOR = ';';

}  // namespace

Text handedScreenValue(long pid, const HandedScreen& handed) {
    return std::to_string(pid) + SEPARATOR + handed.terminal + SEPARATOR + handed.screen;
}

std::optional<HandedScreen> handedScreenFor(std::string_view value, long pid) {
    long named = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), named);
    if (error != std::errc{} || named != pid || end == value.data() + value.size() || *end != SEPARATOR)
        return std::nullopt;
    std::string_view rest = value.substr(static_cast<std::size_t>(end - value.data()) + 1);
    const auto split = rest.find(SEPARATOR);
    if (split == std::string_view::npos) return std::nullopt;
    return HandedScreen{Text(rest.substr(split + 1)), Text(rest.substr(0, split))};
}

}  // namespace kx
