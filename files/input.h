#pragma once
// The one buffered reader over a descriptor: an input file of the file
// table, a text of the analyses, or standard input. It streams, so the cost
// of reading the first lines does not grow with the size of the file.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "console/file_services.h"
#include "console/text_input.h"
#include "files/resolve.h"
#include "host/unique_fd.h"

namespace kx {

class InputFile : public TextInput {
public:
    // Opens the existing regular file a name resolved to; errors 53, 75, 76...
    static std::unique_ptr<InputFile> open(const ResolvedFile& file, Where where);
    // The same for a text: throws ReadFailure with the reason in words.
    static std::unique_ptr<InputFile> openText(const ResolvedFile& file);
    // The open regular file `fd`, which the caller owns and keeps open.
    static std::unique_ptr<InputFile> borrowed(int fd, const std::string& path, const struct stat& info);
    // Standard input, left open when read.
    static std::unique_ptr<InputFile> standardInput();

    int peek() override;  // NO_BYTE also after a read failure
    void advance() override;
    void takeUntil(Text& into, std::size_t most, std::string_view stops) override;
    std::string_view head(std::size_t most, bool& cut) override;
    void skip(std::size_t count) override;
    void check() const override;
    std::uint64_t consumed() const override { return consumed_; }
    // Raises the mapped error of a read failure met since the last check.
    void checkRead(Where where) const;
    // The first CR or LF of the file from `offset` on, found without moving
    // the read position or holding what comes before it; NO_BYTE when the
    // data ends (a Ctrl+Z or the file's end) first.
    int firstLineEndFrom(std::uint64_t offset, Where where) const;
    // Bytes of the file not yet consumed, a final Ctrl+Z included.
    std::uint64_t unreadBytes() const;
    const std::string& path() const { return path_; }
    // The file as it was opened; nothing for standard input.
    const FileStamp& stamp() const { return stamp_; }
    // Bytes every input file has read so far, in every thread.
    static std::uint64_t bytesReadSoFar();

private:
    InputFile(UniqueFd owned, int fd, std::string path, const FileStamp& stamp);
    // An errno, or 0 with `fd` the file resolved.
    static int openResolved(const ResolvedFile& file, UniqueFd& fd, struct stat& info);
    static std::unique_ptr<InputFile> ofFile(UniqueFd fd, const std::string& path, const struct stat& info);
    bool fill(std::size_t wanted);
    void makeRoom();
    std::size_t held() const { return end_ - position_; }

    UniqueFd owned_;
    int fd_;
    std::string path_;  // host path
    FileStamp stamp_;
    std::uint64_t size_;
    // Bytes position_..end_ are held. Never cleared, so that only the pages
    // read into are touched: a small file costs one.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;
    bool ended_ = false;
    int readError_ = 0;
};

}  // namespace kx
