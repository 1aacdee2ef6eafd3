#pragma once
// The longest line a message box shows: with its frame and margins it is 76 columns wide.
// Down here, so that a message built below the screen can be fitted to it.

#include <cstddef>

constexpr std::size_t MESSAGE_LINE_WIDTH = 68;
