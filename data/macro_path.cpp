/*
 * Turns table entries into signed moves, chains the moves into a path from 0/0, and fits that path
 * to a plot. The usual order is macroPathSteps, tracePath, boundsOf, then a PlotScale built from
 * those bounds; runTime needs only the steps. Positions and times are 64-bit, so sums of 32-bit
 * distances have room.
 */
#include "data/macro_path.h"

#include <algorithm>
#include <cmath>

namespace {

// Widened before the sign changes, because the negative of INT32_MIN does not fit in 32 bits.
int64_t magnitude64(int32_t value) { return value < 0 ? -int64_t(value) : int64_t(value); }
int64_t signOf(int32_t value) { return value < 0 ? -1 : 1; }
// A project file may carry a period the editor would refuse; no axis runs in no time.
int64_t periodOf(int16_t period) { return std::max<int64_t>(1, period); }

int64_t axisTime(int32_t distance, int16_t period) {
    return magnitude64(distance) * periodOf(period);
}

}  // namespace

// For x 10 at period 2 and y -30 at period 3 from 0/0, the axes need 20 and 90 units. X is done
// first; Y has made 20 / 3 = 6 whole steps, so the knee is 10/-6 and the end 10/-30.
StepPath traceStep(PathPoint start, const PathStep& step) {
    StepPath path;
    path.start = start;
    path.end = {start.x + step.x, start.y + step.y};
    const int64_t timeX = axisTime(step.x, step.periodX);
    const int64_t timeY = axisTime(step.y, step.periodY);
    // An axis without distance takes no time, so a move along one axis is straight whatever the
    // periods.
    if (step.together || timeX == 0 || timeY == 0 || timeX == timeY) return path;
    path.bends = true;
    // The quicker axis is done; the other has made the whole steps that fit in that time.
    if (timeX < timeY)
        path.knee = {path.end.x, start.y + signOf(step.y) * (timeX / periodOf(step.periodY))};
    else
        path.knee = {start.x + signOf(step.x) * (timeY / periodOf(step.periodX)), path.end.y};
    return path;
}

std::vector<StepPath> tracePath(const std::vector<PathStep>& steps) {
    std::vector<StepPath> path;
    path.reserve(steps.size());
    PathPoint at;
    for (const PathStep& step : steps) {
        path.push_back(traceStep(at, step));
        at = path.back().end;
    }
    return path;
}

// The example of 20 and 90 units with a delay of 1 second gives 90 + 5000 = 5090. A negative delay
// counts as none.
int64_t stepDuration(const PathStep& step) {
    return std::max(axisTime(step.x, step.periodX), axisTime(step.y, step.periodY)) +
           std::max<int64_t>(0, step.delay) * TIME_UNITS_PER_SECOND;
}

int64_t runTime(const std::vector<PathStep>& steps) {
    int64_t total = 0;
    for (const PathStep& step : steps) total += stepDuration(step);
    return total;
}

PathBounds boundsOf(const std::vector<StepPath>& path) {
    PathBounds bounds;  // the start, 0/0, is always inside
    auto include = [&bounds](PathPoint p) {
        bounds.minX = std::min(bounds.minX, p.x);
        bounds.maxX = std::max(bounds.maxX, p.x);
        bounds.minY = std::min(bounds.minY, p.y);
        bounds.maxY = std::max(bounds.maxY, p.y);
    };
    // Each step starts where the one before ended, so the start points need no look of their own.
    for (const StepPath& step : path) {
        include(step.end);
        if (step.bends) include(step.knee);
    }
    return bounds;
}

// Bounds 100 wide and 50 high on 201 x 201 dots leave room for 200 each way: the fits are 2 and 4,
// the scale is 2, and Y is moved in by (200 - 100) / 2 = 50 dots.
PlotScale::PlotScale(const PathBounds& bounds, int widthDots, int heightDots) : bounds_(bounds) {
    // Dot centres run from 0 to size - 1.
    const double roomX = std::max(0, widthDots - 1);
    const double roomY = std::max(0, heightDots - 1);
    const bool flat = bounds.width() == 0 && bounds.height() == 0;
    // An extent of zero would divide by zero, so that axis offers an infinite fit and the other
    // decides. With both at zero the scale keeps its initial 1.
    if (!flat) {
        const double fitX = bounds.width() ? roomX / double(bounds.width()) : HUGE_VAL;
        const double fitY = bounds.height() ? roomY / double(bounds.height()) : HUGE_VAL;
        scale_ = std::min(fitX, fitY);
    }
    offsetX_ = (roomX - double(bounds.width()) * scale_) / 2;
    offsetY_ = (roomY - double(bounds.height()) * scale_) / 2;
}

DotPoint PlotScale::toDots(PathPoint point) const {
    // Y grows upwards on the machine and downwards on the screen.
    return {int(std::lround(offsetX_ + double(point.x - bounds_.minX) * scale_)),
            int(std::lround(offsetY_ + double(bounds_.maxY - point.y) * scale_))};
}

PathStep pathStepOf(const StepEntry& entry, const MotorSettings& settings) {
    PathStep step;
    // The table keeps the direction in a flag apart from the distance: 40 with the flag clear
    // becomes -40.
    step.x = entry.flags & FLAG_X_NOT_NEGATIVE ? entry.posX : -entry.posX;
    step.y = entry.flags & FLAG_Y_NOT_NEGATIVE ? entry.posY : -entry.posY;
    const bool ownSpeeds = settings.motionMode == DifferentTime;
    step.periodX = ownSpeeds ? entry.speedX : settings.stepSpeed;
    step.periodY = ownSpeeds ? entry.speedY : settings.stepSpeed;
    step.delay = entry.delay;
    step.together = !ownSpeeds;
    return step;
}

std::vector<PathStep> macroPathSteps(const StepTable& table, const MotorSettings& settings,
                                     int macro, int count) {
    std::vector<PathStep> steps;
    // Keeps the loop inside one macro's entries; a negative count gives no steps. The macro number
    // itself is not checked here.
    const int last = std::clamp(count, 0, MACRO_STEP_COUNT);
    steps.reserve(std::size_t(last));
    for (int s = 0; s < last; ++s)
        steps.push_back(pathStepOf(table.entry[macroStepEntry(macro, s)], settings));
    return steps;
}
