#pragma once
// The framework's file dialog as the File menu's project commands run it.

#include <optional>
#include <string>

enum class FileDialogKind { Open, Save };

struct DialogChoice {
    std::string directory;  // the one the dialog showed last
    std::string name;       // as typed or picked, possibly with a path of its own
};

// Opens in directory, listing what matches wildcard and proposing it as the name; runs
// modally on the desktop. Nothing when it was cancelled or could not be built.
std::optional<DialogChoice> chooseFile(FileDialogKind kind, const std::string& title,
                                       const std::string& directory, const std::string& wildcard);
