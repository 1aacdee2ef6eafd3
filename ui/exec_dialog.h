#pragma once
// Runs a newly built dialog modally against the record fields it is bound to and destroys it.

#include <cstdint>
#include <memory>

#include "ui/console_dialog.h"
#include "ui/out_of_memory.h"

// The fields the dialog's controls are bound to are loaded into them first and read back
// for every result but cmCancel. A dialog that could not be built (null) yields cmCancel.
uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog);

// Builders return null instead of throwing when the dialog cannot be allocated; the trace
// says so.
template <typename Build>
std::unique_ptr<ConsoleDialog> buildDialog(Build build) {
    return buildOrTrace([&build]() -> std::unique_ptr<ConsoleDialog> { return build(); },
                        "a dialog");
}
