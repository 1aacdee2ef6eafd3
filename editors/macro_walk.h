#pragma once
// How the macro editor moves from step to step once a step is stored or a GOTO is answered.

#include <optional>
#include <string>

#include "data/step_table.h"
#include "editors/editor_state.h"
#include "editors/macro_records.h"

// After a step is stored: a pending End makes it the macro's last step (true); otherwise
// the next step opens, step 50 wrapping to step 1 (false).
bool completeStoredStep(StepTable& table, EditorPosition& position);

// What the editor stored in each macro while it ran: its furthest step 0..49 (-1 for none),
// and when, as a count of the steps stored.
struct StoredSteps {
    int furthest[MACRO_COUNT];
    int when[MACRO_COUNT] = {};
    int count = 0;
    StoredSteps();
    void stored(int macro, int step);
};

// A step stored past its macro's last step is kept but not run: what the title row says of
// that when the editor closes, for the macro edited last of those; empty when there is none.
std::string stepsPastTheEndNotice(const StepTable& table, const StoredSteps& steps);

// The step index 0..49 a GOTO text names, or nothing when it reads as outside 1..50.
std::optional<int> gotoTarget(const GotoRecord& record);
