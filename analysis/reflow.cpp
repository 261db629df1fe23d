#include "analysis/reflow.h"

namespace kx {
Reflow::Reflow(std::size_t width, std::function<void(std::string_view)> emit) : width_(width), emit_(std::move(emit)) {}
void Reflow::add(std::string_view, bool) {}
void Reflow::finish() {}
}  // namespace kx
