#pragma once
// Keeps the program's signal handlers through code that installs its own, such as a
// screen library's start. While a hold lives the termination and resize signals wait;
// at its end the handlers found at its start are put back, and only then do they come.

#include <signal.h>

#include <array>

namespace os {

class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    static constexpr std::size_t HELD = 13;  // the termination and crash signals and SIGWINCH
    std::array<int, HELD> signals_{};
    std::array<struct sigaction, HELD> handlers_{};
    sigset_t mask_{};
};

}  // namespace os
