#pragma once
// The analysis engine's function table. Programs that link the engine find
// it in themselves; the modules load libkxanalysis.so from the program
// folder at their first analysis, so its start-up cost comes after their menu.
#include <string>

#include "analysis/engine/kxanalysis.h"

namespace kx {

// The engine, loaded on the first call; later calls return the same table.
// Throws RunError (FILE_NOT_FOUND, with the loader's reason as its note)
// when it cannot be loaded or is of another version.
const kxa_api& analysisEngine();

// A program linked with the engine hands its table over before the first
// analysis; the loader then never looks for the library.
void useLinkedEngine(const kxa_api& table);

// The file name of the engine library.
inline constexpr const char* ENGINE_LIBRARY = "libkxanalysis.so";

}  // namespace kx
