#pragma once
// Where the editors stand: which macro and which step or stored position is open, and
// whether an End waits for a step that passes its checks.

#include <cstdint>

extern int16_t currentMacro;  // 0..9, shown as 1..10
extern int16_t currentStep;   // macro step 0..49, or stored position 0..9
extern int16_t endPending;    // 1 from an End until a step is stored
