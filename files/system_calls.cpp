#include "files/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace kx {

namespace {

int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

}  // namespace

FileSystemCalls& fileSystemCalls() {
    static FileSystemCalls calls{openFile, ::write, ::fsync, ::close, ::rename, ::linkat, ::fallocate, ::ftruncate};
    return calls;
}

}  // namespace kx
