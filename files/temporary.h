#pragma once
// Temporaries that become a file by a rename: unnamed (O_TMPFILE) where the
// file system can, else under a hidden name, private and locked while they
// exist, so that a later save can tell a stale one from one in use. Every
// step is relative to the descriptor of the folder that was checked.
#include <sys/types.h>

#include <string>

#include "console/text.h"
#include "host/unique_fd.h"

namespace kx {

class Temporary {
public:
    // In the open folder `folder` (its host path `shown` names it in
    // errors), with `mode` (the umask applies); errors as for creating the target.
    Temporary(int folder, const std::string& shown, mode_t mode, Where where);
    ~Temporary();  // removes a temporary that was not placed
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_.get(); }
    // Gives the written and synced temporary the name `target` in its
    // folder, atomically replacing any file there; the descriptor is closed.
    // Returns the osError of a failure, else 0; an unplaced temporary is
    // removed with the object.
    int placeAt(const std::string& target);
    // The same where no file of that name exists: EEXIST, and the temporary
    // kept, where one does.
    int placeAtNew(const std::string& target);

private:
    void createNamed(mode_t mode, Where where);
    int closeFd();
    void discard() noexcept;

    int folder_;
    std::string shown_;
    std::string name_;  // its name in the folder, once it has one
    UniqueFd fd_;
    UniqueFd lock_;     // a second descriptor holding the lock until the name is gone
};

// Removes the stale temporaries in the open folder: ours by name, regular
// files of this user that no live save holds locked.
void removeStaleTemporaries(int folder);

}  // namespace kx
