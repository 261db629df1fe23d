// kxtext: the analyses from the shell.
#include <clocale>
#include <string>
#include <vector>

#include "analysis/engine_loader.h"
#include "files/file_size_signal.h"
#include "files/text_files.h"
#include "kxtext/kxtext.h"

int main(int argc, char** argv) {
    // Texts are judged as the modules judge them, by the locale's encoding.
    std::setlocale(LC_CTYPE, "");
    // A result past the file-size limit is a failed write, said as such.
    kx::catchFileSizeSignal();
    kx::useLinkedEngine(*kxa_api_table());
    kx::DiskTextFiles texts;
    kx::useTextFiles(texts);
    return kx::runKxtext(std::vector<std::string>(argv + 1, argv + argc));
}
