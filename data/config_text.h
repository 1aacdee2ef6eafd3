#pragma once
// The content of torvan.cfg: the serial port in use and the last edited project file of
// each motion mode, apart from the file itself.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/file_state.h"

constexpr size_t CONFIG_PORT_TOKEN_SIZE = 40;  // up to 39 characters

struct ConfigContents {
    int16_t portIndex;                  // 0..3 for COM1..COM4
    char lastEditedFile[2][PATH_SIZE];  // indexed by MotionMode
};

// Takes the port and the names from text. A port that names none of COM1..COM4 exactly,
// or one beyond portCount, gives COM1; a missing name token, or one that begins with a zero
// byte, leaves that name as it is.
void parseConfigText(std::string_view text, int16_t portCount, ConfigContents& contents);

// Three lines, CR LF after the first two, the last name without a line end.
std::string formatConfigText(const ConfigContents& contents);
