#pragma once
// A path with every link and "." or ".." resolved, or "" when it cannot be (it is missing).
#include <string>

namespace os {

std::string realPath(const std::string& path);

}  // namespace os
