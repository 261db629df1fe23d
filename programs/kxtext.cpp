// kxtext: the analyses from the shell.
#include <string>
#include <vector>

#include "analysis/engine_loader.h"
#include "kxtext/kxtext.h"

int main(int argc, char** argv) {
    kx::useLinkedEngine(*kxa_api_table());
    return kx::runKxtext(std::vector<std::string>(argv + 1, argv + argc));
}
