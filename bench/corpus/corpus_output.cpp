/*
 * Writes a corpus to a temporary ".part" path, or straight to standard output. In folder form
 * startFile must come before the first write, and finish must come last to close the file and do
 * the rename.
 */
#include "bench/corpus/corpus_output.h"

#include <stdexcept>
#include <system_error>

namespace kx::corpus {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t BUFFER_BYTES = 1 << 20;

std::string fileName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "text%04d.txt", index + 1);
    return name;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

}  // namespace

CorpusOutput::CorpusOutput(fs::path path, int files)
    : path_(std::move(path)), part_(path_.string() + ".part"), folder_(files > 0) {
    if (folder_) {
        if (fs::exists(path_)) throw std::runtime_error(path_.string() + " exists");
        // Clears what a broken-off run left, so no old numbered files end up in the new folder.
        fs::remove_all(part_);
        fs::create_directories(part_);
    } else if (path_ == "-") {
        file_ = stdout;
    } else {
        file_ = std::fopen(part_.c_str(), "wb");
        if (!file_) fail("cannot create", part_);
    }
    if (file_) std::setvbuf(file_, nullptr, _IOFBF, BUFFER_BYTES);
}

CorpusOutput::~CorpusOutput() {
    if (file_ && file_ != stdout) std::fclose(file_);
}

void CorpusOutput::startFile(int index) {
    if (!folder_) return;
    closeFile();
    const fs::path name = part_ / fileName(index);
    file_ = std::fopen(name.c_str(), "wb");
    if (!file_) fail("cannot create", name);
    std::setvbuf(file_, nullptr, _IOFBF, BUFFER_BYTES);
}

void CorpusOutput::write(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail("cannot write", path_);
}

void CorpusOutput::closeFile() {
    if (!file_) return;
    // Buffered bytes may only reach the disk here, so a failed flush or close counts as a failed
    // write.
    const bool closed = file_ == stdout ? std::fflush(file_) == 0 : std::fclose(file_) == 0;
    // Cleared before fail can throw, so the destructor does not close the file a second time.
    file_ = nullptr;
    if (!closed) fail("cannot write", path_);
}

void CorpusOutput::finish() {
    closeFile();
    if (path_ != "-") fs::rename(part_, path_);
}

}  // namespace kx::corpus
