#pragma once
// Where a generated corpus goes: one file, standard output, or a folder of
// numbered files that share the text between them at line ends. Files are
// written under a ".part" name and renamed when complete, so an interrupted
// run leaves no corpus that looks whole.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kx::corpus {

class CorpusOutput {
public:
    // `files` 0 writes `path` itself ("-": standard output); otherwise the
    // folder `path` of that many files.
    CorpusOutput(std::filesystem::path path, int files);
    ~CorpusOutput();
    CorpusOutput(const CorpusOutput&) = delete;
    CorpusOutput& operator=(const CorpusOutput&) = delete;

    // Starts file `index` (from 0) of the folder.
    void startFile(int index);
    void write(const std::string& bytes);
    // Closes the last file and gives the corpus its name.
    void finish();

private:
    void closeFile();

    std::filesystem::path path_;
    std::filesystem::path part_;
    bool folder_;
    std::FILE* file_ = nullptr;
};

}  // namespace kx::corpus
