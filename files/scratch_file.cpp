/*
 * Keeps bytes in a temporary file that has no name, so the space goes back to the system when the
 * descriptor closes. Bytes are appended first and read back either in sequence, with read_ holding
 * the place, or at a given offset. Failures are raised with the folder's name, as the file has
 * none to show.
 */
#include "files/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/error_words.h"
#include "files/errors.h"
#include "files/system_calls.h"
#include "host/unique_fd.h"
#include "host/whole_io.h"

namespace kx {

namespace {

class DiskScratchFile : public ScratchFile {
public:
    DiskScratchFile(UniqueFd fd, std::string folder) : fd_(std::move(fd)), folder_(std::move(folder)) {}

    void append(std::string_view bytes) override {
        if (const int error = writeAll(fd_.get(), bytes, fileSystemCalls().write)) raiseFileError(error, folder_, Where::current());
    }

    std::size_t read(char* out, std::size_t most) override {
        std::size_t got = 0;
        // A short count is no error here: at the end of the file `got` falls below `most`, down to
        // 0.
        if (const int error = preadAll(fd_.get(), out, most, read_, got)) raiseFileError(error, folder_, Where::current());
        read_ += got;
        return got;
    }

    void readAt(std::uint64_t offset, char* out, std::size_t n) override {
        std::size_t got = 0;
        const int error = preadAll(fd_.get(), out, n, offset, got);
        // The caller asked for exactly n bytes, so a file ending early, which sets no error, is
        // raised as EIO.
        if (error != 0 || got < n) raiseFileError(error != 0 ? error : EIO, folder_, Where::current());
    }

private:
    UniqueFd fd_;
    std::string folder_;  // named in errors
    std::uint64_t read_ = 0;  // bytes read back so far
};

std::string scratchFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

std::unique_ptr<ScratchFile> newDiskScratchFile() {
    const std::string folder = scratchFolder();
    // With O_TMPFILE, O_EXCL means the file can never be linked to a name later.
    UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        // Any failure of the first open leads here; if the folder itself is at fault, mkostemp
        // fails too and its errno is reported.
        std::string name = folder + "/kxscratch-XXXXXX";
        fd.reset(::mkostemp(name.data(), O_CLOEXEC));
        if (!fd.valid()) throw temporaryFileError(folder, errno, static_cast<int>(Where::current().line()));
        ::unlink(name.c_str());
    }
    return std::make_unique<DiskScratchFile>(std::move(fd), folder);
}

}  // namespace kx
