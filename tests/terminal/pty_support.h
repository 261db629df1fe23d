/*
 * Opens a pseudo-terminal pair and closes it with the object. O_NOCTTY keeps the opening process
 * from gaining it as controlling terminal, so a child that wants it must claim it itself.
 */
#pragma once
// A pseudo-terminal for terminal tests: the program side (`slave`) and the
// side the user types on (`master`).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace kx::test {

struct Pty {
    int master = -1;
    int slave = -1;

    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) throw std::runtime_error("no pty");
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0) throw std::runtime_error("no pty slave");
    }
    ~Pty() {
        closeMaster();
        ::close(slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    void type(const std::string& bytes) const {
        // A short write counts as a failure, so a test never goes on with half its keys typed.
        if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("pty write");
    }
    void closeMaster() {
        if (master >= 0) ::close(master);
        // The -1 lets the destructor call this again after a test has closed the master early.
        master = -1;
    }
};

}  // namespace kx::test
