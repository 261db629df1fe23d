#pragma once
// An output file that replaces its target only when committed, so that a
// failed write leaves the old file as it was, and that keeps what the old
// file was: its owner, group, bits, attributes and links.
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "console/file_services.h"
#include "console/text.h"
#include "files/resolve.h"

namespace kx {

class Temporary;

class OutputFile {
public:
    // The target is the file `name` resolves to (links followed: the link
    // stays, its target is replaced), and every step is taken relative to
    // the folder that the resolution checked. A temporary takes the old
    // file's identity before a byte is written and is renamed over it on
    // commit; where a rename cannot keep that identity (an owner or ACL the
    // user cannot give, other hard links, a folder the user may not write,
    // or one that only grows) the file is rewritten in place instead. Errors
    // 75 for a read-only, append-only or immutable file, a file that is not a
    // regular file, one another user may have planted, and a new file in a
    // folder that only grows.
    static std::unique_ptr<OutputFile> create(const Text& name, Where where);
    // The same for a file resolved by the caller.
    static std::unique_ptr<OutputFile> create(ResolvedFile file, Where where);
    // A rescue copy for the host path `path` (see rescue.h), made and
    // written whole on commit; the target is the copy after it.
    static std::unique_ptr<OutputFile> createRescue(const std::string& path);
    ~OutputFile();  // drops what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& target() const { return file_.path; }
    // After a failure every later write and the commit raise that failure's error.
    void write(const Text& bytes, Where where);
    // Flush and sync, then rename or rewrite; on a failure the old file is
    // left as it was (a rewrite in place that failed part way keeps its
    // rescue copy).
    void commit(Where where);
    // The target's stamp after this output last wrote to it, successfully or not.
    const std::optional<FileStamp>& writtenStamp() const { return written_; }

private:
    enum class Way { Replace, InPlace, Rescue };
    OutputFile(Way way, ResolvedFile file, UniqueFd fd, std::unique_ptr<Temporary> temporary);
    static std::unique_ptr<OutputFile> inPlace(ResolvedFile file, bool rescueBeside, Where where);
    int fd() const;
    void flushBuffer(Where where);
    void checkNotFailed(Where where) const;
    void place(Where where);
    void writeRescue(Where where);
    [[noreturn]] void fail(int osError, Where where);
    void discard() noexcept;

    Way way_;
    ResolvedFile file_;                     // the target's folder, name and host path
    UniqueFd fd_;                           // InPlace
    std::unique_ptr<Temporary> temporary_;  // Replace, until placed
    Text buffer_;
    bool rescueBeside_ = true;              // InPlace, Rescue: its rescue copy may go beside the file
    std::string rescueFullPath_;            // Rescue: the file's full path, which names a copy in the state folder
    bool settled_ = false;                  // committed or dropped
    int failedCode_ = 0;                    // the error code of the first failure
    std::optional<FileStamp> written_;
};

}  // namespace kx
