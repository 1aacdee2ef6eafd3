#pragma once
// Which torvan.hlp F1 shows: the operator's own in the working directory when there is
// one, else the one installed beside the program.

#include <string>

// The installed file for a program at programPath: its directory, then TORVAN_HELP_DIR
// (relative to it) and torvan.hlp.
std::string installedHelpPath(const std::string& programPath);

// HELP_FILE_NAME when the working directory has it or nothing is installed, else the
// installed file of the running program.
std::string helpFilePath();
