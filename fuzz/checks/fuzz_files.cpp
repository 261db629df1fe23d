/*
 * Moves whole files in binary mode, so the bytes stay unchanged, and throws runtime_error on
 * failure.
 */
#include "fuzz/checks/fuzz_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kx::fuzz {

void writeFile(const Text& name, const Text& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Catches a failed open too, since the stream then stays failed.
    if (!out) throw std::runtime_error("cannot write " + name);
}

Text readFile(const Text& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    return Text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kx::fuzz
