/*
 * Joins option and environment; an empty TORVAN_OPERATOR counts as unset.
 */
#include "app/operator_mode.h"

#include <cstdlib>
#include <cstring>

bool operatorModeAsked(bool optionGiven) {
    const char* value = std::getenv("TORVAN_OPERATOR");
    return optionGiven || (value && *value && std::strcmp(value, "0") != 0);
}
