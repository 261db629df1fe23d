/*
 * Keeps one pointer to the file layer for the whole process; useTextFiles must set it before
 * textFiles or openText is called.
 */
#include "console/text_files.h"

#include "console/run_error.h"

namespace kx {

namespace {

TextFiles* installed = nullptr;

}  // namespace

void useTextFiles(TextFiles& files) { installed = &files; }

TextFiles& textFiles() {
    if (installed == nullptr) throw RunError{INTERNAL_ERROR, __LINE__, "no file layer for texts"};
    return *installed;
}

std::unique_ptr<TextInput> openText(const std::string& path) { return textFiles().openText(path); }

}  // namespace kx
