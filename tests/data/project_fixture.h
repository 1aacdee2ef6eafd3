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
        fillProgramDefaults(project);
        strcpy(project.projectPath, project.lastEditedFile[SameTime]);
    }

    // As at start-up; a fresh project has its ratio fields at 0, which the defaults leave.
    void freshTable() {
        project = Project{};
        fillProgramDefaults(project);
    }

    // Every byte of the table, padding included: a refused file must leave it exactly so.
    void keepTable() { memcpy(&kept_, &project.stepTable, sizeof project.stepTable); }
    bool tableAsKept() const {
        return memcmp(&kept_, &project.stepTable, sizeof project.stepTable) == 0;
    }

    const FileErrorReport report = [this](const std::string& lines) { reported.push_back(lines); };
    std::vector<std::string> reported;
    Project project;  // fresh for each test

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
