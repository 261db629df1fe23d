#pragma once
// The folder of the running program, as the process services find it;
// programs/ hands it over at start-up, so that what the program loads from
// its own folder (the analysis engine) is found without the process layer.
#include <string>

namespace kx {

void useProgramFolder(std::string folder);
// The folder handed over; the current folder "." where none was.
const std::string& programFolder();

}  // namespace kx
