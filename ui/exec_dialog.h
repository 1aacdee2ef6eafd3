#pragma once
// Runs a newly built dialog modally against its data record and destroys it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ui/console_dialog.h"
#include "ui/out_of_memory.h"

// The record is loaded into the controls first and read back for every result but cmCancel.
// A dialog that could not be built (null) yields cmCancel and leaves the record alone, and
// so does one whose controls do not add up to the record's size: they would read or write
// past it.
uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog, void* record, std::size_t recordSize);

template <typename Record>
uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog, Record* record) {
    return execDialog(std::move(dialog), record, sizeof(Record));
}

// A dialog without data, such as a confirmation.
inline uint16_t execDialog(std::unique_ptr<ConsoleDialog> dialog) {
    return execDialog(std::move(dialog), nullptr, 0);
}

// Builders return null instead of throwing when the dialog cannot be allocated; the trace
// says so.
template <typename Build>
std::unique_ptr<ConsoleDialog> buildDialog(Build build) {
    return buildOrTrace([&build]() -> std::unique_ptr<ConsoleDialog> { return build(); },
                        "a dialog");
}
