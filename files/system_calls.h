#pragma once
// The system calls that write and commit output files. Tests replace them to
// inject failures (a full disk, a media error) that a real disk rarely gives.
#include <sys/types.h>

#include <cstddef>

namespace kx {

struct FileSystemCalls {
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use; the system's own unless a test replaced them.
FileSystemCalls& fileSystemCalls();

}  // namespace kx
