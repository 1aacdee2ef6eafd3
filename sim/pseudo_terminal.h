#pragma once
// A pseudo-terminal whose slave stands in for a serial device. The slave is raw from the
// start, and this side holds it open too, so the other program can close and reopen it
// without the pair going away; no lock is taken on it.

#include <string>

namespace sim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // On failure failure() says why.
    bool open();
    // The other side sees the device vanish.
    void close();

    bool isOpen() const { return master_ >= 0; }
    int master() const { return master_; }  // non-blocking
    int slave() const { return slave_; }
    const std::string& slavePath() const { return slavePath_; }
    const std::string& failure() const { return failure_; }

private:
    bool fail(const char* what);

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string failure_;
};

}  // namespace sim
