#include "analysis/whole_file.h"

namespace kx {

Text reasonOfError(int code) {
    switch (code) {
        case FILE_NOT_FOUND: return "not found";
        case PATH_NOT_FOUND: return "its folder is not found";
        case ACCESS_DENIED: return "refused";
        case DISK_FULL: return "the disk is full";
        case DISK_WRITE_PROTECTED: return "the disk is read-only";
        case BAD_FILE_NAME: return "no name";
        default: return "error " + std::to_string(code);
    }
}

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
