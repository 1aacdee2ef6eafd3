#pragma once
// The lines beside a macro's path: what is shown, the axes' extent in steps, the step
// count and the estimated run time, and what the marks mean.

#include <cstdint>
#include <string>
#include <vector>

#include "data/macro_path.h"
#include "editors/path_plot.h"

struct PathSummary {
    int macro = 0;  // 0..9
    int steps = 0;  // how many are drawn
    int macroLength = 0;
    PathBounds bounds;
    int64_t runTime = 0;  // units of 200 us
    MotionMode mode = SameTime;
    int highlight = NO_STEP;  // the step being edited
    bool typed = false;       // the highlighted step as typed, not yet stored
};

// Units of 200 us as an operator reads a duration: ms below a second, then s, min and h.
std::string runTimeText(int64_t units);

std::vector<std::string> pathLegend(const PathSummary& summary, PlotGlyphs glyphs);
