/*
 * Defines three 16-bit editor values, each zero at program start.
 */
#include "editors/editor_state.h"

int16_t currentMacro = 0;
int16_t currentStep = 0;
int16_t endPending = 0;
