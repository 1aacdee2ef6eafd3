#pragma once
// Reading one of the program's files whole. Only a plain file is opened (a symbolic link
// to one is followed as followed_name.h allows): a pipe would hold the console up until a
// writer came, and opening a device can act on it.

#include <cstddef>
#include <string>

#include "data/file_problem.h"

// Up to limit bytes of the file into text; what lies beyond is not read.
FileOutcome readRegularFile(const char* path, std::size_t limit, std::string& text);
