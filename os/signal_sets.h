#pragma once
// The signals the program answers itself, in the groups it answers them by.

#include <signal.h>

#include <array>

namespace os {

// A request to end: the loop ends as Quit does, without its dialogs.
inline constexpr std::array<int, 7> TERMINATION_SIGNALS{SIGTERM, SIGINT,  SIGHUP, SIGQUIT,
                                                        SIGUSR1, SIGUSR2, SIGALRM};
// A crash: the device and the terminal are given back inside the handler.
inline constexpr std::array<int, 5> CRASH_SIGNALS{SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};

}  // namespace os
