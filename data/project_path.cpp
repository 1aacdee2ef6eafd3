/*
 * Turns a file picked in a dialog into a path short enough and free of blanks, and turns a stored
 * path back into a dialog's folder and name. The choice is made on the text of the path, so the
 * file need not exist yet.
 */
#include "data/project_path.h"

#include <filesystem>
#include <system_error>

#include "data/file_state.h"

namespace fs = std::filesystem;

namespace {

bool holdsBlank(const std::string& path) {
    return path.find_first_of(" \t\n\r\v\f") != std::string::npos;
}

// Strictly less, which leaves room for the terminating null.
bool fits(const std::string& path) { return path.size() < PATH_SIZE; }

}  // namespace

ChosenPath chosenProjectPath(const std::string& directory, const std::string& name) {
    std::error_code ignored;
    const fs::path current = fs::current_path(ignored);
    fs::path full = fs::path(directory) / name;
    // An absolute name has already replaced directory in the join above, so it passes through
    // unchanged.
    if (full.is_relative()) full = current / full;
    const std::string candidates[] = {full.lexically_normal().string(),
                                      full.lexically_normal().lexically_relative(current).string()};
    bool anyFits = false;
    for (const std::string& candidate : candidates) {
        if (candidate.empty() || !fits(candidate)) continue;
        anyFits = true;
        if (!holdsBlank(candidate)) return {candidate, nullptr};
    }
    // A blank is blamed as soon as one candidate was short enough, even if the other was too long.
    return {"", anyFits ? msgNameWithBlank : msgNameTooLong};
}

ProposedName proposedProjectName(const char* path) {
    const fs::path proposed(path);
    const fs::path directory = proposed.parent_path();
    std::error_code ignored;
    const bool exists = !directory.empty() && fs::is_directory(directory, ignored);
    return {exists ? directory.string() : ".", proposed.filename().string()};
}
