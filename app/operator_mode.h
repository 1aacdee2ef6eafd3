#pragma once
// A shared shop-floor terminal: the operator loads, downloads, runs and stops, but nothing
// that changes the setup, the table or the files is within reach.

#include "app/app_commands.h"

constexpr const char* OPERATOR_REFUSAL = "Not available in operator mode.";

constexpr bool operatorMayGive(int command) {
    switch (command) {
    case cmEditMacros:
    case cmEditPositions:
    case cmMotorSetup:
    case cmSelectPort:
    case cmSaveProject:
        return false;
    default:
        return true;
    }
}

// --operator, or TORVAN_OPERATOR set to anything but "0".
bool operatorModeAsked(bool optionGiven);
