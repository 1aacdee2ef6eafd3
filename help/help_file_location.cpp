/*
 * Picks a help file path by existence alone: a file in the working directory hides the installed
 * one even when it cannot be read.
 */
#include "help/help_file_location.h"

#include <unistd.h>

#include <climits>

#include "help/help_file_reader.h"

std::string installedHelpPath(const std::string& programPath) {
    const size_t slash = programPath.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : programPath.substr(0, slash);
    return directory + "/" + TORVAN_HELP_DIR + "/" + HELP_FILE_NAME;
}

std::string helpFilePath() {
    if (access(HELP_FILE_NAME, F_OK) == 0) return HELP_FILE_NAME;
    char program[PATH_MAX];
    // readlink writes no terminating zero, so the length it returns is what bounds the string.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return HELP_FILE_NAME;
    const std::string installed = installedHelpPath(std::string(program, size_t(length)));
    // Without it, the message names the file the operator can put in place.
    return access(installed.c_str(), F_OK) == 0 ? installed : HELP_FILE_NAME;
}
