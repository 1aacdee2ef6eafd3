#pragma once
// Runs a newly built dialog modally against its data record and destroys it.

#include <cstdint>
#include <memory>

#include "app/ui/console_dialog.h"

// The record is loaded into the controls first and read back for every result but cmCancel.
// A dialog that could not be built (null) yields cmCancel and leaves the record alone.
uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog, void* record);

// Builders return null instead of throwing when the dialog cannot be allocated.
template <typename Build>
std::unique_ptr<ConsoleDialog> buildDialog(Build build) {
    try {
        return build();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
