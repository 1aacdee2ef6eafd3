/*
 * Moves the editor on after a stored step, remembers per macro how far and how recently steps were
 * stored, and turns a typed GOTO into an index. Steps are indexed from 0, while lengths and
 * displayed numbers count from 1.
 */
#include "editors/macro_walk.h"

#include "data/decimal.h"
#include "data/step_table.h"

bool completeStoredStep(StepTable& table, EditorPosition& position) {
    if (position.endPending == 1) {
        position.endPending = 0;
        // With index 4 open, the length becomes 5 and the position stays on that step.
        table.macroLength[position.currentMacro] = int16_t(position.currentStep + 1);
        return true;
    }
    position.currentStep =
        int16_t((position.currentStep + 1) % MACRO_STEP_COUNT);  // the length stays as it was
    return false;
}

StoredSteps::StoredSteps() {
    for (int& step : furthest) step = -1;
}

void StoredSteps::stored(int macro, int step) {
    if (step > furthest[macro]) furthest[macro] = step;
    // Counts even a store that leaves furthest alone, so when orders macros by their latest store.
    when[macro] = ++count;
}

std::string stepsPastTheEndNotice(const StepTable& table, const StoredSteps& steps) {
    int chosen = -1;
    // An index equal to the length is already past the end: length 5 runs indexes 0 to 4, so
    // furthest 5, shown as step 6, qualifies.
    for (int macro = 0; macro < MACRO_COUNT; ++macro)
        if (steps.furthest[macro] >= table.macroLength[macro] &&
            (chosen < 0 || steps.when[macro] > steps.when[chosen]))
            chosen = macro;
    if (chosen < 0) return "";
    return "Macro " + std::to_string(chosen + 1) + " ends at step " +
           std::to_string(table.macroLength[chosen]) + "; End sets the last step.";
}

std::optional<int> gotoTarget(const GotoRecord& record) {
    const int step = parseDecimal16(record.step) - 1;
    if (step < 0 || step >= MACRO_STEP_COUNT) return std::nullopt;
    return step;
}
