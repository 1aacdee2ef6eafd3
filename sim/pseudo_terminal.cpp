/*
 * Opens a master and its slave as one pair and closes them together. A step of open() that fails
 * goes through fail(), which keeps the reason and closes what was already open, so open() leaves
 * both descriptors or neither.
 */
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sim {

PseudoTerminal::~PseudoTerminal() { close(); }

bool PseudoTerminal::fail(const char* what) {
    // Taken before close(), whose system calls may change errno.
    failure_ = std::string(what) + ": " + std::strerror(errno);
    close();
    return false;
}

bool PseudoTerminal::open() {
    close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return fail("cannot open a pseudo-terminal");
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
        return fail("cannot unlock the pseudo-terminal");
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) return fail("cannot open its slave");
    // Raw at once, so nothing sent before the console sets the line up is echoed or changed.
    termios settings{};
    if (tcgetattr(slave_, &settings) != 0) return fail("cannot read the slave's settings");
    cfmakeraw(&settings);
    if (tcsetattr(slave_, TCSANOW, &settings) != 0) return fail("cannot make the slave raw");
    failure_.clear();
    return true;
}

void PseudoTerminal::close() {
    // -1 marks a closed descriptor, so a second call, or one after a half-finished open(), closes
    // nothing twice.
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

}  // namespace sim
