/*
 * Carries a macro step between the dialog records, which hold text, and the step table. A record
 * is parsed into StepValues, checked against the ranges and then stored; loading copies the
 * table's texts back. Storing checks nothing itself, so stepRefusal has to pass first.
 */
#include "editors/step_values.h"

#include "data/bounded_text.h"
#include "data/decimal.h"
#include "data/file_state.h"
#include "data/speed_ratio.h"
#include "data/step_table.h"
#include "data/value_ranges.h"

namespace {

// The fields both step records have.
template <typename Record>
StepValues readShared(const Record& record) {
    // withSpeeds stays false here, so a record without speeds keeps them at 0 and is not refused
    // for it.
    StepValues step;
    step.x = parseDecimal32(record.x);
    step.y = parseDecimal32(record.y);
    step.delay = parseDecimal16(record.delay);
    step.output = record.output;
    return step;
}

template <typename Record>
void loadShared(Record& record, const StepEntry& e) {
    copyBounded(record.x, e.posXText);
    copyBounded(record.y, e.posYText);
    copyBounded(record.delay, e.delayText);
    record.output = e.outputLine;
}

}  // namespace

StepValues readStep(const MacroStepRecord& record) { return readShared(record); }

StepValues readStep(const MacroStepSpeedRecord& record) {
    StepValues step = readShared(record);
    // This flag makes stepRefusal check the speeds and storeStep keep them.
    step.withSpeeds = true;
    step.speedX = parseDecimal16(record.speedX);
    step.speedY = parseDecimal16(record.speedY);
    return step;
}

Status stepRefusal(const StepValues& step) {
    // The first failure ends the check: with both X and the delay out of range, only X is
    // reported.
    if (!DISTANCE_RANGE.holds(step.x)) return failedWith("Position X value -65535->65535 !");
    if (step.withSpeeds && !SPEED_RANGE.holds(step.speedX))
        return failedWith("Speed X value 1->250 !");
    if (!DISTANCE_RANGE.holds(step.y)) return failedWith("Position Y value -65535->65535 !");
    if (step.withSpeeds && !SPEED_RANGE.holds(step.speedY))
        return failedWith("Speed Y value 1->250 !");
    if (!DELAY_RANGE.holds(step.delay)) return failedWith("Delay value 0-30 !");
    return {};
}

void storeStep(Project& project, int entry, const StepValues& step) {
    StepTable& table = project.stepTable;
    table.entry[entry].outputLine = step.output;
    // Comes before the speed ratio, which is given no distances and has only the table entry to
    // work from.
    storeStepDistances(table, entry, step.x, step.y);
    if (step.withSpeeds)
        storeStepSpeeds(table, entry, step.speedX, step.speedY);
    else
        applySpeedRatio(table, entry);
    storeStepDelay(table, entry, step.delay);
    project.fileEdited = 1;
}

void loadStep(const StepTable& table, MacroStepRecord& record, int entry) {
    loadShared(record, table.entry[entry]);
}

void loadStep(const StepTable& table, MacroStepSpeedRecord& record, int entry) {
    const StepEntry& e = table.entry[entry];
    loadShared(record, e);
    copyBounded(record.speedX, e.speedXText);
    copyBounded(record.speedY, e.speedYText);
}
