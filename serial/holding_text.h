#pragma once
// The words in which the title row tells whether the controller holds the table on screen.

#include <string>

#include "serial/controller_holding.h"

// brief: the shorter words, for a row too narrow for the others beside the project's path.
std::string heldStateWords(HeldState state, bool brief);

// When a record of an earlier run was made, in local time: "as of 12:19" on the same day,
// "as of Jan 2" in the same year, "as of Jan 2 2026" before.
std::string asOfWords(WallClock::time_point at, WallClock::time_point now);
