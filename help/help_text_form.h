#pragma once
// The help file in the help compiler's source syntax, read at run time.

#include <string_view>

#include "help/help_topic.h"

// A file the compiler would refuse (a name defined twice, a number out of range, a reference
// left open) gives a file whose every lookup explains the first such error and its line.
// A file without any topic answers every lookup with the "no help" topic.
HelpFile readTextHelp(std::string_view bytes);
