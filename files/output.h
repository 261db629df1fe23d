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
    // A new rescue copy for the file `name` (see createRescueFile), written
    // directly; removed unless committed.
    static std::unique_ptr<OutputFile> createRescue(const Text& name, Where where);
    const Text& target() const { return target_; }
    ~OutputFile();  // removes the temporary unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const Text& bytes, Where where);
    // Flush, fsync, rename over the target, fsync the directory. On a failure
    // the temporary is removed and the target left untouched.
    void commit(Where where);

private:
    OutputFile(Text target, Text temporary, int fd, bool renamed);
    void keepAccessOf(const struct stat& old, Where where);
    void flushBuffer(Where where);
    [[noreturn]] void fail(int osError, Where where);
    void discard() noexcept;

    Text target_;
    Text temporary_;  // the file written, until committed or removed
    bool renamed_;    // the temporary is renamed over the target on commit
    int fd_;
    Text buffer_;
};

}  // namespace kx
