#pragma once
// Sequential files by file number, with the file-item reading rules.
// Names are matched without regard to case and passed to the host in its
// encoding. Output replaces its target only when the file is closed, so a
// failed write never leaves a truncated file.
#include <cstdint>
#include <map>
#include <memory>

#include "console/file_services.h"
#include "console/text.h"

namespace kx {

class OpenFile;

class FileTable : public FileServices {
public:
    FileTable();
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    void openInput(const Text& name, int number, Where where) override;
    void openTrustedInput(const Text& name, int number, Where where) override;
    void openOutput(const Text& name, int number, Where where) override;
    std::int16_t readNumberItem(int number, Where where) override;
    Text readTextItem(int number, Where where) override;
    Text readWholeLine(int number, Where where, std::size_t pieceLimit, LineEnds ends) override;
    void readLines(int number, std::size_t pieceLimit, LineEnds ends, const LineTaker& take, Where where) override;
    TextForm textFormOf(int number, Where where) override;
    TextForm newTextForm() override;
    bool atEndOfFile(int number, Where where) override;
    std::uint64_t unreadBytes(int number, Where where) override;
    void writeText(int number, const Text& text, Where where) override;
    void writeLineEnd(int number, Where where) override;
    // Commits every output file (fsync, then a rename over the target or a
    // rewrite in place), closes inputs.
    void closeAll(Where where) override;
    void abandonAll() noexcept override;
    void deleteFiles(const Text& pattern, Where where) override;
    FileStamp stampOf(const Text& name, Where where) override;
    FileStamp inputStamp(int number, Where where) override;
    std::optional<FileStamp> stampAfterOwnWrite(const Text& name) override;
    void openRescueOutput(const Text& name, int number, Where where) override;
    Text closeRescueOutput(int number, Where where) override;
    std::optional<Text> newerRescueCopy(const Text& name, Where where) override;

private:
    void checkFree(int number, Where where) const;
    OpenFile& file(int number, Where where);
    std::map<int, std::unique_ptr<OpenFile>> files_;
    std::map<Text, FileStamp> ownWrites_;  // by the name the output was opened with
};

}  // namespace kx
