#pragma once
// The system calls that create, write and commit output files. Tests replace
// them to inject failures (a full disk, a media error, a file system without
// unnamed temporaries) that a real disk rarely gives, or to act between two
// steps of a save as a racing user would.
#include <sys/types.h>

#include <cstddef>

namespace kx {

struct FileSystemCalls {
    int (*openat)(int folder, const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*fallocate)(int fd, int mode, off_t offset, off_t length);
    int (*ftruncate)(int fd, off_t length);
    ssize_t (*listxattr)(const char* path, char* names, std::size_t size);
    int (*fchmod)(int fd, mode_t mode);
};

// The calls in use; the system's own unless a test replaced them.
FileSystemCalls& fileSystemCalls();

}  // namespace kx
