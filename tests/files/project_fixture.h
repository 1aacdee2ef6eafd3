#pragma once
// The program data at its start values, in a temporary directory, with what the project files
// report collected, and the means to show that a refused file changed nothing.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/program_defaults.h"
#include "data/project_file.h"
#include "data/step_table.h"
#include "tests/support/in_temp_dir.h"

class ProjectFixture : public InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        freshTable();
        strcpy(projectPath, lastEditedFile[SameTime]);
        fileEdited = 0;
    }

    // As at start-up; the defaults leave the ratio fields alone, and earlier tests set them.
    static void freshTable() {
        fillProgramDefaults();
        for (StepEntry& e : stepTable.entry) e.ratioFlag = e.ratioHi = e.ratioLo = 0;
    }

    // Every byte of the table, padding included: a refused file must leave it exactly so.
    void keepTable() { memcpy(&kept_, &stepTable, sizeof stepTable); }
    bool tableAsKept() const { return memcmp(&kept_, &stepTable, sizeof stepTable) == 0; }

    const FileErrorReport report = [this](const std::string& lines) { reported.push_back(lines); };
    std::vector<std::string> reported;

private:
    StepTable kept_;
};

// A whole file of mode's format: the magic, one line per entry (the start values unless
// `lines` gives one), then the ten lengths.
inline std::string projectText(MotionMode mode, const std::map<int, std::string>& lines = {},
                               const std::string& lengths = "1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n") {
    std::string text = mode == DifferentTime ? "QuendarisTorvan_2\n" : "QuendarisTorvan_1\n";
    for (int i = 0; i < USED_ENTRY_COUNT; ++i) {
        auto line = lines.find(i);
        if (line != lines.end())
            text += line->second;
        else
            text += mode == DifferentTime ? "0 1 0 1 0 0" : "0 0 0 0";
        text += "\n";
    }
    return text + lengths;
}
