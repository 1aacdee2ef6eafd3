#include "editors/macro_walk.h"

#include "data/decimal.h"
#include "data/step_table.h"
#include "editors/editor_state.h"

bool completeStoredStep() {
    if (endPending == 1) {
        endPending = 0;
        stepTable.macroLength[currentMacro] = int16_t(currentStep + 1);
        return true;
    }
    currentStep = int16_t((currentStep + 1) % MACRO_STEP_COUNT);  // the length stays as it was
    return false;
}

std::optional<int> gotoTarget(const GotoRecord& record) {
    const int step = parseDecimal16(record.step) - 1;
    if (step < 0 || step >= MACRO_STEP_COUNT) return std::nullopt;
    return step;
}
