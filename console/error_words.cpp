/*
 * Puts error codes and system error numbers into short words, and maps system error numbers to
 * error codes. Two tables hold the words, one keyed by error code and one by errno, and both are
 * searched by the same template. A number without an entry falls back to a more general text, so a
 * caller gets words for any value.
 */
#include "console/error_words.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace kx {
namespace {

// An error code, or a system error number, in words.
struct Reason {
    // An error code in REASONS but an errno value in SYSTEM_REASONS; the same number can mean
    // different things in the two, so never look one up in the other's table.
    int key;
    std::string_view words;
};

constexpr std::array REASONS{
    Reason{ILLEGAL_FUNCTION_CALL, "value out of range"},
    Reason{OVERFLOW_ERROR, "number out of range"},
    Reason{OUT_OF_MEMORY, "not enough memory"},
    Reason{STRING_TOO_LONG, "text too long"},
    Reason{INTERNAL_ERROR, "internal error"},
    Reason{BAD_FILE_NUMBER, "file not open"},
    Reason{FILE_NOT_FOUND, "file not found"},
    Reason{BAD_FILE_MODE, "file open the wrong way"},
    Reason{FILE_ALREADY_OPEN, "file already open"},
    Reason{DISK_FULL, "the disk is full"},
    Reason{INPUT_PAST_END, "read past the end of the file"},
    Reason{BAD_FILE_NAME, "bad file name"},
    Reason{TOO_MANY_FILES, "too many open files"},
    Reason{DISK_WRITE_PROTECTED, "disk write-protected"},
    Reason{DRIVE_NOT_READY, "drive not ready"},
    Reason{DISK_MEDIA_ERROR, "disk error"},
    Reason{ACCESS_DENIED, "access refused"},
    Reason{PATH_NOT_FOUND, "folder not found"},
};

constexpr std::array SYSTEM_REASONS{
    Reason{ENOENT, "not found"},
    Reason{ENOTDIR, "not found"},
    Reason{EACCES, "permission denied"},
    Reason{EPERM, "permission denied"},
    Reason{EISDIR, "is a folder"},
    Reason{ELOOP, "too many links"},
    Reason{ENOSPC, "the disk is full"},
    Reason{EDQUOT, "the disk is full"},
    Reason{EFBIG, "the file-size limit"},
    Reason{EROFS, "the disk is read-only"},
};

// The result points into a table that lives as long as the program, so it may be kept; null means
// no entry.
template <std::size_t N>
const Reason* find(const std::array<Reason, N>& reasons, int key) {
    auto it = std::find_if(reasons.begin(), reasons.end(), [key](const Reason& r) { return r.key == key; });
    return it == reasons.end() ? nullptr : &*it;
}

}  // namespace

Text errorReason(int code) {
    const Reason* reason = find(REASONS, code);
    return reason ? Text(reason->words) : Text("error");
}

// ENOTDIR with PATH_NOT_FOUND gives "folder not found", not the table's vaguer "not found". ELOOP,
// which systemErrorCode also turns into PATH_NOT_FOUND, still gives "too many links". EIO has no
// entry and takes its code's "disk error".
Text systemErrorReason(int osError, int code) {
    // A missing entry: the code tells the file from a folder on the way.
    // A loop of links is no missing folder.
    if ((code == FILE_NOT_FOUND || code == PATH_NOT_FOUND) && osError != ELOOP) return errorReason(code);
    const Reason* reason = find(SYSTEM_REASONS, osError);
    return reason ? Text(reason->words) : errorReason(code);
}

Text plantedReason(unsigned owner) { return "owned by uid " + std::to_string(owner) + " in a folder others may write"; }

Text plainErrorWords(const RunError& error) {
    if (!error.words.empty()) return error.words;
    return "error " + std::to_string(error.code) + ": " + errorReason(error.code);
}

Text fileErrorReason(const RunError& error) {
    // Searched from the right because a path may itself contain a colon and a blank: "a: b.txt: is
    // a folder" gives "is a folder". A reason containing ": " would lose its first part here.
    const std::size_t cut = error.words.rfind(": ");
    return cut == std::string::npos ? errorReason(error.code) : error.words.substr(cut + 2);
}

int systemErrorCode(int osError) {
    switch (osError) {
        case ENOENT: return FILE_NOT_FOUND;
        case ENOTDIR:
        case ELOOP: return PATH_NOT_FOUND;
        case ENOSPC:
        case EDQUOT:
        // The code calls this a full disk, but systemErrorReason looks at the errno first and
        // still says "the file-size limit".
        case EFBIG: return DISK_FULL;
        case EROFS: return DISK_WRITE_PROTECTED;
        case EMFILE:
        case ENFILE: return TOO_MANY_FILES;
        case ENOMEM: return OUT_OF_MEMORY;
        case EIO: return DISK_MEDIA_ERROR;
        case ENXIO:
        case ENODEV: return DRIVE_NOT_READY;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return BAD_FILE_NAME;
        default: return ACCESS_DENIED;  // EACCES, EPERM, EISDIR, EBUSY and the rest
    }
}

Text fileErrorWords(const Text& path, int code) { return fileErrorWords(path, errorReason(code)); }

Text fileErrorWords(const Text& path, const Text& reason) { return path + ": " + reason; }

RunError temporaryFileError(const Text& folder, int osError, int location) {
    // The file is yet to be made, so ENOENT can only concern the folder; systemErrorCode alone
    // would report FILE_NOT_FOUND.
    const bool noFolder = osError == ENOENT || osError == ENOTDIR;
    const int code = noFolder ? PATH_NOT_FOUND : systemErrorCode(osError);
    return {code, location, {},
            "cannot make a temporary file in " + folder + ": " + (noFolder ? Text("no such folder") : errorReason(code))};
}

Text systemErrorWords(int osError) {
    const Reason* reason = find(SYSTEM_REASONS, osError);
    // The Text copies the words at once, since a later strerror call may overwrite its buffer.
    return reason ? Text(reason->words) : Text(std::strerror(osError));
}

}  // namespace kx
