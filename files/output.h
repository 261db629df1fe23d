#pragma once
// An output file written to a temporary beside its target and renamed over
// the target on commit, so a failed write leaves the old file as it was.
#include <sys/stat.h>

#include <memory>

#include "console/text.h"

namespace kx {

class OutputFile {
public:
    // The target is `name` resolved without regard to case, with symbolic
    // links followed (the link stays, its target is replaced).
    static std::unique_ptr<OutputFile> create(const Text& name, Where where);
    ~OutputFile();  // removes the temporary unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const Text& bytes, Where where);
    // Flush, fsync, rename over the target, fsync the directory. On a failure
    // the temporary is removed and the target left untouched.
    void commit(Where where);

private:
    OutputFile(Text target, Text temporary, int fd);
    void keepAccessOf(const struct stat& old, Where where);
    void flushBuffer(Where where);
    [[noreturn]] void fail(int osError, Where where);
    void discard() noexcept;

    Text target_;
    Text temporary_;  // empty once renamed or removed
    int fd_;
    Text buffer_;
};

}  // namespace kx
