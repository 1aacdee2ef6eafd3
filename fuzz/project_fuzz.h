/*
 * Runs one input through the loader and, if it is accepted, through saving and loading again,
 * comparing the step table with a snapshot at each stage.
 */
#pragma once
// The project-file loader of one format: a refused file changes nothing, and an accepted one,
// saved and loaded again, gives the same table byte for byte.

#include <cstring>
#include <memory>
#include <string_view>

#include "data/file_state.h"
#include "data/program_defaults.h"
#include "data/project_text.h"
#include "data/step_table.h"
#include "fuzz/fuzz_support.h"

inline int fuzzProjectText(const uint8_t* data, size_t size, MotionMode mode) {
    // Allocated once and reused by later inputs; the defaults are filled in anew each time.
    static const auto project = std::make_unique<Project>();
    fillProgramDefaults(*project);
    StepTable& stepTable = project->stepTable;
    static const auto before = std::make_unique<StepTable>();
    memcpy(before.get(), &stepTable, sizeof stepTable);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FileOutcome first = readProjectText(stepTable, text, mode);
    if (!first.ok()) {
        require(memcmp(before.get(), &stepTable, sizeof stepTable) == 0,
                "a refused file leaves the table as it was");
        require(first.problem != FileProblem::BadField || !first.detail.empty(),
                "a bad field is named");
        return 0;
    }
    // The snapshot now holds the loaded table, no longer the defaults.
    memcpy(before.get(), &stepTable, sizeof stepTable);
    // The text is formatted in full before the reader starts to overwrite the table it came from.
    const FileOutcome again = readProjectText(stepTable, formatProjectText(stepTable, mode), mode);
    require(again.ok(), "what was loaded saves into a file that loads");
    require(memcmp(before.get(), &stepTable, sizeof stepTable) == 0,
            "what was loaded saves and loads into the same table");
    return 0;
}
