/*
 * Wraps realpath, copying the buffer it allocates into a string before freeing it.
 */
#include "os/real_path.h"

#include <cstdlib>

namespace os {

std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

}  // namespace os
