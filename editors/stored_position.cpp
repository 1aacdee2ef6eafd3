/*
 * Takes a stored position from typed text to numbers, checks it and writes it to the table, or
 * loads its texts back. storePositionValues does not check, so positionRefusal comes first.
 */
#include "editors/stored_position.h"

#include "data/bounded_text.h"
#include "data/decimal.h"
#include "data/file_state.h"
#include "data/step_table.h"
#include "data/value_ranges.h"

PositionValues readPosition(const PositionRecord& record) {
    return {parseDecimal32(record.x), parseDecimal32(record.y)};
}

Status positionRefusal(const PositionValues& position) {
    // Unlike a step's distances, a stored position cannot be negative.
    if (!POSITION_RANGE.holds(position.x)) return failedWith("Position X value 0-65535 !");
    if (!POSITION_RANGE.holds(position.y)) return failedWith("Position Y value 0-65535 !");
    return {};
}

void storePositionValues(Project& project, int position, const PositionValues& values) {
    project.fileEdited = 1;
    // positionEntry turns the position's number into its table index.
    storePosition(project.stepTable, positionEntry(position), values.x, values.y);
}

void loadPosition(const StepTable& table, PositionRecord& record, int position) {
    const StepEntry& e = table.entry[positionEntry(position)];
    copyBounded(record.x, e.posXText);
    copyBounded(record.y, e.posYText);
}
