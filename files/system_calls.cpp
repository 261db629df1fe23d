#include "files/system_calls.h"

#include <unistd.h>

#include <cstdio>

namespace kx {

FileSystemCalls& fileSystemCalls() {
    static FileSystemCalls calls{::write, ::fsync, ::close, ::rename};
    return calls;
}

}  // namespace kx
