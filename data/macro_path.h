#pragma once
// A macro's moves in the X/Y plane, traced from where the macro starts (its moves are
// relative), fitted to a plot with equal steps on both axes, and how long they take by the
// settings. An estimate: the controller's real timing is not known here.

#include <cstdint>
#include <vector>

#include "data/motor_settings.h"
#include "data/step_table.h"

// One step as the controller gets it: signed distances, the step period of each axis
// (units of 200 us), the pause after it, and whether both axes finish together (Same
// time: the shorter axis is slowed by the ratio of the distances, the longer runs at its
// period).
struct PathStep {
    int32_t x = 0;
    int32_t y = 0;
    int16_t periodX = 1;
    int16_t periodY = 1;
    int16_t delay = 0;  // seconds
    bool together = false;
    bool operator==(const PathStep& other) const {
        return x == other.x && y == other.y && periodX == other.periodX &&
               periodY == other.periodY && delay == other.delay && together == other.together;
    }
};

struct PathPoint {
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const PathPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const PathPoint& other) const { return !(*this == other); }
};

// Where one step goes. Both axes start together; axes that finish together make one
// straight segment, and when one finishes first the step bends there (the knee) and goes
// on along the other axis alone.
struct StepPath {
    PathPoint start;
    PathPoint end;
    bool bends = false;
    PathPoint knee;  // only when it bends
};

constexpr int64_t TIME_UNITS_PER_SECOND = 5000;  // of 200 us

// The knee when the axes finish at different times; a straight step has none.
StepPath traceStep(PathPoint start, const PathStep& step);
std::vector<StepPath> tracePath(const std::vector<PathStep>& steps);

// The longer of the two axes' runs plus the delay, in units of 200 us: in Same time the
// shorter axis is stretched to the longer one's run, which is at the step speed.
int64_t stepDuration(const PathStep& step);
int64_t runTime(const std::vector<PathStep>& steps);

// The smallest rectangle holding the start and every point of the path.
struct PathBounds {
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    int64_t width() const { return maxX - minX; }
    int64_t height() const { return maxY - minY; }
};
PathBounds boundsOf(const std::vector<StepPath>& path);

// A plot point in dots, x to the right and y downwards, as a screen counts.
struct DotPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DotPoint& other) const { return x == other.x && y == other.y; }
};

// Path points to dots of a plot widthDots x heightDots: one scale for both axes, so a
// square stays square, as large as the plot allows, and centred along the axis with room
// left. A path that stays on one point lands in the middle.
class PlotScale {
public:
    PlotScale(const PathBounds& bounds, int widthDots, int heightDots);
    DotPoint toDots(PathPoint point) const;
    double dotsPerStep() const { return scale_; }

private:
    PathBounds bounds_;
    double scale_ = 1;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

// The first `count` steps of a macro from the table, with the periods of the motion mode:
// the settings' step speed on both axes in Same time, each step's own in Different time.
std::vector<PathStep> macroPathSteps(const StepTable& table, const MotorSettings& settings,
                                     int macro, int count);
PathStep pathStepOf(const StepEntry& entry, const MotorSettings& settings);
