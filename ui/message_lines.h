#pragma once
// A message's lines fitted to a box that stays inside 80 columns.

#include <cstddef>
#include <string>

#include "data/message_width.h"

// Lines are separated by '\n'. A longer line is broken after its last blank or '/' that
// leaves at most width bytes, and where it has none, at width, or before the UTF-8
// character that width falls in.
std::string wrapMessageLines(const std::string& lines, std::size_t width = MESSAGE_LINE_WIDTH);
