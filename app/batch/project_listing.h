#pragma once
// A loaded project as a line's scripts document it: per macro its steps, length and
// estimated run time, then the stored positions, as the editors show them.

#include <string>
#include <vector>

#include "data/motor_settings.h"
#include "data/step_table.h"

std::vector<std::string> projectListing(const StepTable& table, const MotorSettings& settings);
