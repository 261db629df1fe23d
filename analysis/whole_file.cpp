#include "analysis/whole_file.h"

namespace kx {

void writeWholeFile(Console& console, const Text& name, const std::string& bytes) {
    console.openOutput(name, OUTPUT_FILE);
    writeBytes(console, bytes);
    console.closeAllFiles();
}

void writeBytes(Console& console, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += MAX_TEXT)
        console.writeText(OUTPUT_FILE, bytes.substr(at, MAX_TEXT));
}

}  // namespace kx
