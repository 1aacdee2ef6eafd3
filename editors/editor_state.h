#pragma once
// Where the editors stand: which macro and which step or stored position is open, and
// whether an End waits for a step that passes its checks. The application holds the one of
// the run and hands it to the editors.

#include <cstdint>

struct EditorPosition {
    int16_t currentMacro = 0;  // 0..9, shown as 1..10
    int16_t currentStep = 0;   // macro step 0..49, or stored position 0..9
    int16_t endPending = 0;    // 1 from an End until a step is stored
};
