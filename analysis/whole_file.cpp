/*
 * Writes produced bytes to a console output file, opened before and closed after.
 */
#include "analysis/whole_file.h"

namespace kx {

void writeWholeFile(Console& console, const Text& name, const FileBytes& made) {
    console.openOutput(name, OUTPUT_FILE);
    writeBytes(console, made);
    console.closeAllFiles();
}

void writeBytes(Console& console, const FileBytes& made) {
    made([&console](std::string_view bytes) {
        // Each chunk is cut separately, so an empty one writes nothing.
        for (std::size_t at = 0; at < bytes.size(); at += MAX_TEXT)
            console.writeText(OUTPUT_FILE, Text(bytes.substr(at, MAX_TEXT)));
    });
}

}  // namespace kx
