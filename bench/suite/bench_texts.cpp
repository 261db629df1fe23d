/*
 * Fills the benchmark folder with generated texts whose lines can be told apart by their number.
 * The writers build their lines from numberedLine and pass them to a buffered file that adds the
 * line ends and counts the bytes. That count, not the size on disk, decides when a text limited by
 * bytes is long enough.
 */
#include "bench/suite/bench_texts.h"

#include <fstream>
#include <limits>
#include <stdexcept>

namespace kx::bench {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t CHUNK = 1 << 20;

// Writes to `path` in large chunks, so that a 100 MB text takes a moment only.
class ChunkedFile {
public:
    explicit ChunkedFile(const fs::path& path) : file_(path, std::ios::binary) {
        if (!file_) throw std::runtime_error("cannot write " + path.string());
    }
    // Writes what is left in the buffer, without which a text shorter than one chunk would stay
    // empty. It runs before file_ is destroyed and closed.
    ~ChunkedFile() { flushChunk(); }
    void add(const std::string& line) {
        chunk_ += line;
        chunk_ += "\r\n";
        // Counts the CR and LF too, and lines still in the buffer.
        written_ += line.size() + 2;
        if (chunk_.size() >= CHUNK) flushChunk();
    }
    std::uintmax_t written() const { return written_; }

private:
    void flushChunk() {
        file_.write(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
        chunk_.clear();
    }
    std::ofstream file_;
    std::string chunk_;
    std::uintmax_t written_ = 0;
};

}  // namespace

std::string numberedLine(int number) { return "line " + std::to_string(number) + " of the benchmark text"; }

BenchTexts::BenchTexts() { fs::copy_file(KX_DEMO_SETTINGS, path() / "Kx.Set"); }

void BenchTexts::writeNumbered(const std::string& name, int lines) {
    writeNumberedWhile(name, lines, std::numeric_limits<std::uintmax_t>::max());
}

void BenchTexts::writeNumberedBytes(const std::string& name, std::uintmax_t bytes) {
    writeNumberedWhile(name, std::numeric_limits<int>::max(), bytes);
}

// Lines 1, 2, ... while there are at most `lines` and fewer than `bytes` written.
void BenchTexts::writeNumberedWhile(const std::string& name, int lines, std::uintmax_t bytes) {
    ChunkedFile file(path() / name);
    for (int number = 1; number <= lines && file.written() < bytes; ++number) file.add(numberedLine(number));
}

void BenchTexts::growSparse(const std::string& name, std::uintmax_t size) { fs::resize_file(path() / name, size); }

void BenchTexts::writeWide(const std::string& name, int lines, int width) {
    ChunkedFile file(path() / name);
    for (int number = 1; number <= lines; ++number) {
        std::string line = numberedLine(number) + ' ';
        for (std::size_t i = line.size(); i < static_cast<std::size_t>(width); ++i)
            line += static_cast<char>('a' + i % 26);
        file.add(line);
    }
}

}  // namespace kx::bench
