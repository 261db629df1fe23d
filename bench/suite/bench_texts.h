#pragma once
// The folder the programs run in: the demo settings and the texts the editor opens.
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/suite/pty_session.h"

namespace kx::bench {

// The text of numbered line `number`, as the texts below hold it (without its line end).
std::string numberedLine(int number);

class BenchTexts : public BenchFolder {
public:
    BenchTexts();  // with Kx.Set
    // `lines` numbered lines.
    void writeNumbered(const std::string& name, int lines);
    // Numbered lines of real text until the file holds at least `bytes`.
    void writeNumberedBytes(const std::string& name, std::uintmax_t bytes);
    // Zeros after the text up to `size` bytes, which take no disk space.
    void growSparse(const std::string& name, std::uintmax_t size);
    // `lines` lines of `width` characters each.
    void writeWide(const std::string& name, int lines, int width);

private:
    void writeNumberedWhile(const std::string& name, int lines, std::uintmax_t bytes);
};

}  // namespace kx::bench
