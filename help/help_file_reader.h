#pragma once
// Finds out which form a help file has and reads it.

#include <optional>
#include <string_view>

#include "help/help_topic.h"

constexpr const char* HELP_FILE_NAME = "torvan.hlp";

// Nothing when the file cannot be opened or read (missing, unreadable, not a plain file).
// A file that is neither form answers every lookup with the "no help" topic; one too
// large to be one, with a topic that says so, and it is not read.
std::optional<HelpFile> readHelpFile(const char* path);

// The compiled form by its magic, anything else as the text form.
HelpFile parseHelpFile(std::string_view bytes);
