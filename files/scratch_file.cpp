#include "files/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "files/errors.h"
#include "files/write_bytes.h"
#include "host/unique_fd.h"

namespace kx {

namespace {

class DiskScratchFile : public ScratchFile {
public:
    DiskScratchFile(UniqueFd fd, std::string folder) : fd_(std::move(fd)), folder_(std::move(folder)) {}

    void append(std::string_view bytes) override {
        if (const int error = writeBytes(fd_.get(), bytes)) raiseFileError(error, folder_, Where::current());
    }

    std::size_t read(char* out, std::size_t most) override {
        if (!reading_ && ::lseek(fd_.get(), 0, SEEK_SET) < 0) raiseFileError(errno, folder_, Where::current());
        reading_ = true;
        for (;;) {
            const ssize_t n = ::read(fd_.get(), out, most);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) raiseFileError(errno, folder_, Where::current());
        }
    }

private:
    UniqueFd fd_;
    std::string folder_;  // named in errors
    bool reading_ = false;
};

std::string scratchFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

std::unique_ptr<ScratchFile> newDiskScratchFile() {
    const std::string folder = scratchFolder();
    UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        std::string name = folder + "/kxscratch-XXXXXX";
        fd.reset(::mkostemp(name.data(), O_CLOEXEC));
        if (!fd.valid()) raiseFileError(errno, folder, Where::current());
        ::unlink(name.c_str());
    }
    return std::make_unique<DiskScratchFile>(std::move(fd), folder);
}

}  // namespace kx
