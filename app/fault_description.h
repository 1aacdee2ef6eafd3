#pragma once
// The exception being handled, told as an internal fault of the program is told: what it
// says and its kind, "basic_string::_M_construct null not valid (std::logic_error)".

#include <string>

// Only inside a catch block.
std::string describeCurrentException();
