#pragma once
// The texts of the analyses on disk (console/text_files.h): each walked by
// descriptors and judged by the planted rule, as a file to edit is.
#include "console/text_files.h"
#include "host/path_walk.h"

namespace kx {

class DiskTextFiles : public TextFiles {
public:
    std::unique_ptr<TextInput> openText(const std::string& path) override;
    bool hasEntry(const std::string& path) override;
    bool leadsAnywhere(const std::string& path) override;
    bool isRegularFile(const std::string& path) override;
    std::uint64_t sizeOf(const std::string& path) override;
    bool takesNewFiles(const std::string& folder) override;
    std::optional<std::vector<std::string>> folderEntries(const std::string& folder) override;
    std::string entryMeant(const Text& name) override;
    std::string statePath(const std::string& path, const std::string& extension, bool create) override;
    std::string oldStatePath(const std::string& path, const std::string& extension) override;
    std::unique_ptr<TextInput> openOwnFile(const std::string& path) override;
    bool isPlanted(const std::string& path) override;
    void updateLocked(const std::string& path, const LockedChange& change) override;
    bool removeEntry(const std::string& path) override;
    int writeStandardOutput(std::string_view bytes) override;
    std::unique_ptr<ScratchFile> newScratchFile() override;
    bool standardOutputIsTerminal() override;
    bool standardInputIsTerminal() override;
    std::uint64_t bytesReadSoFar() override;

private:
    FolderWalks texts_;  // a run's texts are mostly in a few folders
};

}  // namespace kx
