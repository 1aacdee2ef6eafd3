#pragma once
// A fixed name for the changing pseudo-terminal path, so the console can be pointed at
// one place across restarts and replugs.

#include <string>

namespace sim {

// Makes link a symbolic link to target, replacing an earlier symbolic link there (never
// another kind of file). Returns "" or why it could not.
std::string pointLink(const std::string& link, const std::string& target);

// Removes link if it still points to target.
void removeLink(const std::string& link, const std::string& target);

}  // namespace sim
