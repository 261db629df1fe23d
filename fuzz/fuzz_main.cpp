// The libFuzzer entry of one check, named by KX_FUZZ_CHECK at build time.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/program_folder.h"
#include "files/text_files.h"
#include "fuzz/checks/checks.h"
#include "process/lookup.h"

namespace {

// The checks write their files into the current directory: a fresh one under
// TMPDIR, never the directory the fuzzer was started in.
void enterScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kx-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kx::useProgramFolder(kx::programDirectory());  // the analyses' checks load the engine from there
    static kx::DiskTextFiles texts;  // and read their texts, and spill, through the file layer
    kx::useTextFiles(texts);
    enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kx::fuzz::KX_FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
