#pragma once
// Rewriting a file in place, for when a rename cannot keep what the file is
// (its owner, group or ACLs, its other hard links, or a folder the user may
// not write or that only grows): not atomic, so guarded by a rescue copy
// and a reservation.
#include <optional>
#include <string>

#include "console/file_services.h"
#include "console/text.h"
#include "files/rescue.h"

namespace kx {

// Writes `bytes` over the open file `fd` (shown as `path`) from the start,
// truncates and syncs; nothing is touched before the new size was checked
// against the file-size limit and the free space (61), a rescue copy was
// written and synced at `place` (its error else) and the room was reserved.
// The copy is removed after a success, and after a failure that left the
// file as it was. A failure after the file was touched keeps the copy: the
// error says that the file may be incomplete and names the copy (`rescued`).
// `written` takes the file's stamp after every attempt that may have changed it.
void rewriteInPlace(int fd, const std::string& path, const std::string& bytes, const RescuePlace& place,
                    std::optional<FileStamp>& written, Where where);

}  // namespace kx
