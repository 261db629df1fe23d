/*
 * Holds spilled data in a nameless temporary file, written by appending and read by offset. create
 * picks the folder and opens the file, and the object then owns the descriptor. Every failure goes
 * through fail, which throws a RunError naming the folder.
 */
#include "files/spill_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "console/error_words.h"
#include "files/errors.h"
#include "files/system_calls.h"
#include "host/whole_io.h"

namespace kx {

namespace {

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A descriptor of a new file in `folder` that no name reaches; -1 with errno set.
int unnamedFile(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // Only these two errors mean unnamed files are not supported here. Others, such as ENOENT for
    // a missing folder, go back at once, since a named file would fare no better.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    std::string name = folder + "/kxspill-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

}  // namespace

std::unique_ptr<DiskSpillFile> DiskSpillFile::create() {
    const std::string folder = temporaryFolder();
    UniqueFd fd(unnamedFile(folder));
    auto made = std::unique_ptr<DiskSpillFile>(new DiskSpillFile(std::move(fd), folder));
    if (!made->fd_.valid()) made->fail(errno, "cannot make a temporary file in ");
    return made;
}

void DiskSpillFile::append(std::string_view bytes) {
    if (int error = writeAll(fd_.get(), bytes, fileSystemCalls().write)) fail(error, "cannot write a temporary file in ");
}

void DiskSpillFile::readAt(std::uint64_t offset, char* out, std::size_t n) const {
    std::size_t got = 0;
    const int error = preadAll(fd_.get(), out, n, offset, got);
    // Fewer than n bytes without an error means the file ended early; it is reported as EIO.
    if (error != 0 || got < n) fail(error != 0 ? error : EIO, "cannot read a temporary file in ");
}

void DiskSpillFile::fail(int osError, const char* what) const {
    // A failed append in /tmp reads "cannot write a temporary file in /tmp: " followed by the
    // system's words.
    const Text words = what + folder_ + ": " + systemErrorWords(osError);
    throw RunError{fileErrorCode(osError, folder_), __LINE__, words, words};
}

}  // namespace kx
