#pragma once
// Why a piece of the engine failed, as the C interface reports it: the
// first cause met is kept, with the system's error number where there is one.
#include <cerrno>

#include "analysis/engine/kxanalysis.h"

namespace kxa {

struct Failure {
    int kind = KXA_FINE;
    int error = 0;

    bool failed() const { return kind != KXA_FINE; }
    void mark(int why, int errorNumber = 0) {
        if (failed()) return;
        kind = why;
        error = errorNumber;
    }
    void keep(const Failure& other) {
        if (!failed()) *this = other;
    }
};

// The kind of a failed write of the temporary file.
inline int writeFailure(int errorNumber) {
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG ? KXA_DISK_FULL : KXA_IO_ERROR;
}

}  // namespace kxa
