#pragma once
// Which steps the path view of the macro editor shows: the chosen macro in the list, or
// the macro being edited in a step dialog. Reading only; nothing is stored.

#include <vector>

#include "data/macro_path.h"
#include "editors/editor_state.h"
#include "editors/path_legend.h"
#include "editors/step_values.h"

struct MacroPathSource {
    std::vector<PathStep> steps;
    PathSummary summary;  // without bounds and run time, which come from the steps
};

// The macro's steps up to its length.
MacroPathSource listedMacroPath(const StepTable& table, const MotorSettings& settings, int macro);

// The macro being edited, up to its length or to the step being edited when that lies
// beyond, with that step highlighted. What is typed stands in for the step's stored values
// when it would be accepted; the summary says so when the two differ.
MacroPathSource editedMacroPath(const StepTable& table, const MotorSettings& settings,
                                const EditorPosition& position, const StepValues& typed);
