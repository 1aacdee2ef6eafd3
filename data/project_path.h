#pragma once
// Between the names a file dialog shows and the project path that names the file.

#include <string>

// Why no project path can stand for a chosen file; shown below "Load error !" or "Save error !".
constexpr const char msgNameTooLong[] = "The name is longer than 79 characters.";
// A remembered name is one token of torvan.cfg.
constexpr const char msgNameWithBlank[] = "Blanks are not allowed in file names.";

struct ChosenPath {
    std::string path;  // fits projectPath; empty when problem is set
    const char* problem = nullptr;
};

// The project path for a name typed or picked in a dialog that shows directory (a relative
// name is taken from there, or from the current directory when directory is empty). It is
// the full path without "." and ".."; when that is too long for projectPath or holds a
// blank, the same path relative to the current directory, which may be short enough.
ChosenPath chosenProjectPath(const std::string& directory, const std::string& name);

struct ProposedName {
    std::string directory;
    std::string name;
};

// Where a save dialog opens and what it proposes: the directory and name of path, or the
// current directory when path names none that exists.
ProposedName proposedProjectName(const char* path);
