#pragma once
// A project file's text and the step table: the ten macros, the ten stored positions and the
// ten macro lengths, in the format of one motion mode. Same time keeps distances, delays and
// output levels; Different time also the speed of each axis.

#include <optional>
#include <string>
#include <string_view>

#include "data/file_problem.h"
#include "data/motor_settings.h"
#include "data/step_table.h"

constexpr const char SAME_TIME_MAGIC[] = "QuendarisTorvan_1";
constexpr const char DIFFERENT_TIME_MAGIC[] = "QuendarisTorvan_2";

// The mirrors as they stand, one line per entry 0..509, then the lengths; CR LF after every
// line, as the files from the field have them.
std::string formatProjectText(const StepTable& table, MotionMode mode);

// Takes a whole file of mode's format into entries 0..509 and the macro lengths, rebuilding
// the numbers and the derived fields from the tokens; any white space separates tokens.
// Every token must be a number of its field's kind that fits the field: a sign where the
// field may be negative, then only digits, within the range the editors store (a stored
// position's targets by its own, its other fields by a step's). Whatever such a file holds,
// it is written again as formatProjectText and reads back into the same table.
// Refused, with the table exactly as it was: a first token that is not mode's magic
// (NotAProjectFile, OtherMode), a text that ends before the last macro length (CutShort),
// or the first field, in the file's order, that is no number of its kind or lies outside
// its range (BadField, with its line and what is wrong in the detail).
FileOutcome readProjectText(StepTable& table, std::string_view text, MotionMode mode);

// The motion mode whose magic opens text; nothing for a text that is no project file.
std::optional<MotionMode> projectTextMode(std::string_view text);
