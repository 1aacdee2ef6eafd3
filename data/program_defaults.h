#pragma once
// The start values of the step table, the macro lengths and the remembered project
// names; run once at start-up, before the settings and configuration files are read.

struct Project;

void fillProgramDefaults(Project& project);
