/*
 * Keeps one process-wide table of system calls, handed out by reference so that a replaced entry
 * serves later callers too.
 */
#include "files/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace kx {

namespace {

// openat is variadic, so its own address would not fit the table's four-parameter pointer.
int openFile(int folder, const char* path, int flags, mode_t mode) { return ::openat(folder, path, flags, mode); }

}  // namespace

FileSystemCalls& fileSystemCalls() {
    static FileSystemCalls calls{openFile, ::write,     ::fsync,     ::close,    ::renameat,
                                 ::linkat, ::fallocate, ::ftruncate, ::listxattr, ::fchmod};
    return calls;
}

}  // namespace kx
