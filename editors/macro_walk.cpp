/*
 * Moves the editor position after a store and checks GOTO numbers.
 */
#include "editors/macro_walk.h"

#include "data/decimal.h"
#include "data/step_table.h"

bool completeStoredStep(StepTable& table, EditorPosition& position) {
    if (position.endPending == 1) {
        position.endPending = 0;
        // The length is a count: ending at index 11 stores 12.
        table.macroLength[position.currentMacro] = int16_t(position.currentStep + 1);
        return true;
    }
    position.currentStep =
        int16_t((position.currentStep + 1) % MACRO_STEP_COUNT);  // the length stays as it was
    return false;
}

std::optional<int> gotoTarget(const GotoRecord& record) {
    // "50" gives index 49 and passes; "51" gives 50 and is refused.
    const int step = parseDecimal16(record.step) - 1;
    if (step < 0 || step >= MACRO_STEP_COUNT) return std::nullopt;
    return step;
}
