#pragma once
// Every test starts from the program's start values, with nothing edited yet.

#include <gtest/gtest.h>

#include "data/file_state.h"
#include "data/program_defaults.h"
#include "editors/editor_state.h"

class FreshTable : public ::testing::Test {
protected:
    void SetUp() override { fillProgramDefaults(project); }
    Project project;          // fresh for each test
    EditorPosition position;  // where an editor stands
};
