#pragma once
// Whole files in the current directory, for the checks that go through the disk.
#include "console/text.h"

namespace kx::fuzz {

void writeFile(const Text& name, const Text& bytes);
Text readFile(const Text& name);

}  // namespace kx::fuzz
