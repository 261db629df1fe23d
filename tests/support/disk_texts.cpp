// Every test binary reads texts through the file layer and finds the
// analysis engine in its own program folder, as the programs do.
#include "console/program_folder.h"
#include "files/text_files.h"
#include "process/lookup.h"

namespace kx::test {
namespace {

DiskTextFiles texts;

const bool handedOver = [] {
    useTextFiles(texts);
    useProgramFolder(programDirectory());
    return true;
}();

}  // namespace
}  // namespace kx::test
