#pragma once
// Who holds a serial device the console could not have: the process with it open, its
// program's name, and the control socket it listens at, where its command line
// (--control PATH) or its environment (TORVAN_CONTROL) names one. Only the processes the
// user may read are seen: the user's own, or all of them for root.

#include <sys/types.h>

#include <optional>
#include <string>

namespace os {

struct PortHolder {
    pid_t pid = 0;
    std::string program;      // as the process names itself
    std::string controlPath;  // absolute; empty when it names no control socket
};

// The first other process found holding device open; none when none is seen.
std::optional<PortHolder> findPortHolder(const std::string& device);

}  // namespace os
