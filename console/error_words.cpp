#include "console/error_words.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

namespace kx {
namespace {

struct Reason {
    int code;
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
    Reason{DISK_FULL, "disk full"},
    Reason{INPUT_PAST_END, "read past the end of the file"},
    Reason{BAD_FILE_NAME, "bad file name"},
    Reason{TOO_MANY_FILES, "too many open files"},
    Reason{DISK_WRITE_PROTECTED, "disk write-protected"},
    Reason{DRIVE_NOT_READY, "drive not ready"},
    Reason{DISK_MEDIA_ERROR, "disk error"},
    Reason{ACCESS_DENIED, "access refused"},
    Reason{PATH_NOT_FOUND, "folder not found"},
};

struct SystemReason {
    int osError;
    std::string_view words;
};

constexpr std::array SYSTEM_REASONS{
    SystemReason{EISDIR, "is a folder"},
    SystemReason{EACCES, "permission denied"},
    SystemReason{EPERM, "permission denied"},
    SystemReason{ENOSPC, "the disk is full"},
    SystemReason{EDQUOT, "the disk is full"},
    SystemReason{EFBIG, "the file-size limit"},
    SystemReason{EROFS, "the disk is read-only"},
    SystemReason{ELOOP, "too many links"},
    SystemReason{ENOTDIR, "a part of the path is not a folder"},
};

}  // namespace

Text errorReason(int code) {
    auto it = std::find_if(REASONS.begin(), REASONS.end(), [code](const Reason& r) { return r.code == code; });
    return it == REASONS.end() ? Text("error") : Text(it->words);
}

Text systemErrorReason(int osError, int code) {
    auto it = std::find_if(SYSTEM_REASONS.begin(), SYSTEM_REASONS.end(),
                           [osError](const SystemReason& r) { return r.osError == osError; });
    return it == SYSTEM_REASONS.end() ? errorReason(code) : Text(it->words);
}

Text plantedReason(unsigned owner) { return "owned by uid " + std::to_string(owner) + " in a folder others may write"; }

Text plainErrorWords(const RunError& error) {
    if (!error.words.empty()) return error.words;
    return "error " + std::to_string(error.code) + ": " + errorReason(error.code);
}

Text fileErrorWords(const Text& path, int code) { return fileErrorWords(path, errorReason(code)); }

Text fileErrorWords(const Text& path, const Text& reason) { return path + ": " + reason; }

}  // namespace kx
