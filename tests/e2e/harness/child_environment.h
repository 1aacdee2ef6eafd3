#pragma once

#include <string>
#include <vector>

#include "harness/launch_options.h"

namespace e2e {

// The environment every program under test gets, as LaunchOptions describes it, as
// "NAME=value" entries.
std::vector<std::string> childEnvironment(const Environment& extra);

// For execve: the texts' own storage, closed by a null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& texts);

}  // namespace e2e
