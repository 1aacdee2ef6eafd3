#pragma once
// The control socket's commands, read from one line: what a line computer may ask of the
// console. Items are numbered as the screen numbers them, 1 to 10.

#include <optional>
#include <string>
#include <string_view>

enum class ControlVerb { Status, Stop, RunMacro, RunPosition, Zero };

struct ControlCommand {
    ControlVerb verb = ControlVerb::Status;
    int item = 0;  // 0..9 for a run: macro or position item + 1
};

struct ParsedControlLine {
    std::optional<ControlCommand> command;
    std::string error;  // why not, in words for the answer, when there is no command
};

// Words are separated by blanks or tabs; a command is in lower case, as documented.
ParsedControlLine parseControlLine(std::string_view line);
