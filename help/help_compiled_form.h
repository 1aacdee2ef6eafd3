#pragma once
// The help file as the framework's help compiler writes it: magic "FBHF", topics, an index.

#include <string_view>

#include "help/help_topic.h"

constexpr std::string_view COMPILED_HELP_MAGIC = "FBHF";

// Files of 16-bit and of 32-bit compilers are both read; which one wrote the file is told
// by the first topic. Nothing is trusted: a count, size or position that does not fit the
// file, a damaged object frame, or topics that overlap make the lookups they concern say
// "The help file is damaged: " and what is wrong; a damaged index makes every lookup say so.
// What the file holds costs no more memory than a small multiple of its size.
HelpFile readCompiledHelp(std::string_view bytes);
