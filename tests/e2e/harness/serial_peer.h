#pragma once

#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>

#include "sim/pseudo_terminal.h"

namespace e2e {

// The far end of a serial line: a pseudo-terminal whose slave path the console is
// given as a COM port (TORVAN_COM1=path). It keeps a descriptor of the slave itself,
// so the line stays up while the console closes and reopens it.
class SerialPeer {
public:
    SerialPeer();  // throws std::runtime_error when no pseudo-terminal can be had

    const std::string& path() const { return line_.slavePath(); }

    // Reads until `count` bytes have come or `bound` has passed; returns what came.
    std::string receive(std::size_t count, std::chrono::milliseconds bound);
    // What has come so far, without waiting.
    std::string receiveWaiting();
    void send(std::string_view bytes);
    // The line settings of the device as the console has set them or given them back.
    termios lineSettings() const;

private:
    sim::PseudoTerminal line_;
};

}  // namespace e2e
