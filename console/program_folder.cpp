/*
 * Holds one process-wide string, built on first use; setting it again changes what earlier
 * returned references read.
 */
#include "console/program_folder.h"

#include <utility>

namespace kx {

namespace {

std::string& handedFolder() {
    static std::string folder = ".";
    return folder;
}

}  // namespace

void useProgramFolder(std::string folder) { handedFolder() = std::move(folder); }

const std::string& programFolder() { return handedFolder(); }

}  // namespace kx
