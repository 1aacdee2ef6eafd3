#pragma once
// How the macro editor moves from step to step once a step is stored or a GOTO is answered.

#include <optional>

#include "data/step_table.h"
#include "editors/editor_state.h"
#include "editors/macro_records.h"

// After a step is stored: a pending End makes it the macro's last step (true); otherwise
// the next step opens, step 50 wrapping to step 1 (false).
bool completeStoredStep(StepTable& table, EditorPosition& position);

// The step index 0..49 a GOTO text names, or nothing when it reads as outside 1..50.
std::optional<int> gotoTarget(const GotoRecord& record);
