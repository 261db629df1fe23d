#pragma once
// An output file that replaces its target only when committed, so that a
// failed write leaves the old file as it was, and that keeps what the old
// file was: its owner, group, bits, attributes and links.
#include <sys/stat.h>

#include <memory>
#include <string>

#include "console/text.h"

namespace kx {

class Temporary;

class OutputFile {
public:
    // The target is the file `name` resolves to (links followed: the link
    // stays, its target is replaced). A temporary takes the old file's
    // identity before a byte is written and is renamed over it on commit;
    // where a rename cannot keep that identity (an owner or ACL the user
    // cannot give, other hard links, a folder the user may not write) the
    // file is rewritten in place instead. Errors 75 for a read-only file, a
    // file that is not a regular file, and one another user may have planted
    // in a sticky world-writable folder.
    static std::unique_ptr<OutputFile> create(const Text& name, Where where);
    // A new rescue copy for the host path `path` (see createRescueFile),
    // written directly; removed unless committed.
    static std::unique_ptr<OutputFile> createRescue(const std::string& path, Where where);
    ~OutputFile();  // drops what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& target() const { return target_; }
    void write(const Text& bytes, Where where);
    // Flush and sync, then rename or rewrite; on a failure the old file is
    // left as it was (a rewrite in place that failed part way keeps its
    // rescue copy).
    void commit(Where where);

private:
    enum class Way { Replace, InPlace, NewFile };
    OutputFile(Way way, std::string target, int fd, std::unique_ptr<Temporary> temporary);
    static std::unique_ptr<OutputFile> inPlace(const std::string& target, const struct stat& old, Where where);
    int fd() const;
    void flushBuffer(Where where);
    [[noreturn]] void fail(int osError, Where where);
    void discard() noexcept;

    Way way_;
    std::string target_;                    // host path
    int fd_;                                // InPlace and NewFile
    std::unique_ptr<Temporary> temporary_;  // Replace, until placed
    Text buffer_;
    bool settled_ = false;  // committed or dropped
};

}  // namespace kx
