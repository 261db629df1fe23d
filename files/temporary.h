#pragma once
// Temporaries that become a file by a rename: unnamed (O_TMPFILE) where the
// file system can, else under a hidden name, private and locked while they
// exist, so that a later save can tell a stale one from one in use.
#include <sys/types.h>

#include <string>

#include "console/text.h"

namespace kx {

class Temporary {
public:
    // In `folder` (a host path ending in '/', or empty), with `mode` (the
    // umask applies); errors as for creating the target.
    Temporary(const std::string& folder, mode_t mode, Where where);
    ~Temporary();  // removes a temporary that was not placed
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    // Gives the written and synced temporary the name `target`, atomically
    // replacing any file there; the descriptor is closed. Returns the osError
    // of a failure, else 0; an unplaced temporary is removed with the object.
    int placeAt(const std::string& target);

private:
    void createNamed(mode_t mode, Where where);
    int closeFd();
    void discard() noexcept;

    std::string folder_;
    std::string path_;  // its name, once it has one
    int fd_ = -1;
    int lock_ = -1;     // a second descriptor holding the lock until the name is gone
};

// Removes the stale temporaries in `folder`: ours by name, regular files of
// this user that no live save holds locked.
void removeStaleTemporaries(const std::string& folder);

}  // namespace kx
