// A macro's path as the view draws it: the points each step reaches, the knee of a step
// whose axes finish apart, the rectangle it covers, the estimated run time and the fit
// into a plot with one scale for both axes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/file_state.h"
#include "data/macro_path.h"
#include "data/program_defaults.h"

namespace {

// The sixth field stays at its default here. The expected knees and times of the cases built with
// this helper let each axis run at its own period, so the axes may finish apart.
PathStep step(int32_t x, int32_t y, int16_t periodX, int16_t periodY, int16_t delay = 0) {
    return {x, y, periodX, periodY, delay};
}

// Both axes start and finish together, the longer one at the step speed.
PathStep sameTime(int32_t x, int32_t y, int16_t period) { return {x, y, period, period, 0, true}; }

// The vectors ends and knees need one element per step, because the test reads both with the
// step's index. An empty knee stands for a straight step.
struct MacroCase {
    std::string name;
    std::vector<PathStep> steps;
    std::vector<PathPoint> ends;
    std::vector<std::optional<PathPoint>> knees;
    PathBounds bounds;
    int64_t runTime;  // units of 200 us
};

// X advances 65535 in each step while Y goes up on even i and down on odd i. After 50 steps the
// path is at X 3276750 and Y 0.
std::vector<PathStep> zigzagAtTheLimits() {
    std::vector<PathStep> steps;
    for (int i = 0; i < 50; ++i) steps.push_back(step(65535, i % 2 ? -65535 : 65535, 250, 250, 30));
    return steps;
}

// This loop counts from 1, so its odd i match the even i of the step builder: Y is 65535 after the
// first step and 0 after the second.
std::vector<PathPoint> zigzagEnds() {
    std::vector<PathPoint> ends;
    for (int64_t i = 1; i <= 50; ++i) ends.push_back({65535 * i, i % 2 ? 65535 : 0});
    return ends;
}

// The square has to stay first, since the scale test takes macros()[0] as its square.
const std::vector<MacroCase>& macros() {
    // Run times are distance times period of the slower axis, plus 5000 units (1 s) for each unit
    // of delay. For step(100, 50, 1, 4) X needs 100 units and Y 200; when X is done Y has made 100
    // / 4 = 25 steps, which gives the knee {100, 25}. For step(-90, 61, 2, 1, 1) Y is done after
    // 61 units, when X has made 61 / 2 = 30 whole steps.
    static const std::vector<MacroCase> cases{
        {"square",
         {step(100, 0, 2, 2), step(0, 100, 2, 2), step(-100, 0, 2, 2), step(0, -100, 2, 2)},
         {{100, 0}, {100, 100}, {0, 100}, {0, 0}},
         {{}, {}, {}, {}},
         {0, 100, 0, 100},
         4 * 100 * 2},
        {"single long step",
         {step(65535, -65535, 250, 250, 30)},
         {{65535, -65535}},
         {{}},
         {0, 65535, -65535, 0},
         65535 * 250 + 30 * 5000},
        {"one axis only, with periods apart",
         {step(0, -300, 3, 7)},
         {{0, -300}},
         {{}},
         {0, 0, -300, 0},
         300 * 7},
        {"Same time: a diagonal step is one straight segment",
         {sameTime(1500, 700, 3)},
         {{1500, 700}},
         {{}},
         {0, 1500, 0, 700},
         1500 * 3},
        {"Different time at one speed: Y done first, then X alone",
         {step(1500, 700, 3, 3)},
         {{1500, 700}},
         {PathPoint{700, 700}},
         {0, 1500, 0, 700},
         1500 * 3},
        {"Different time: X done first, then Y alone",
         {step(100, 50, 1, 4)},
         {{100, 50}},
         {PathPoint{100, 25}},
         {0, 100, 0, 50},
         200},
        {"Different time: Y done first, the knee short of whole steps",
         {step(-90, 61, 2, 1, 1)},
         {{-90, 61}},
         {PathPoint{-30, 61}},
         {-90, 0, 0, 61},
         180 + 5000},
        {"empty", {}, {}, {}, {0, 0, 0, 0}, 0},
        {"50 steps at the limits",
         zigzagAtTheLimits(),
         zigzagEnds(),
         std::vector<std::optional<PathPoint>>(50),
         {0, 50 * 65535, 0, 65535},
         50 * (65535 * 250 + 30 * 5000)},
    };
    return cases;
}

TEST(MacroPath, EachStepGoesFromTheLastEndWithItsKneeWhereTheAxesFinishApart) {
    for (const MacroCase& c : macros()) {
        SCOPED_TRACE(c.name);
        const std::vector<StepPath> path = tracePath(c.steps);
        // This has to be an assertion that stops the test, because the loop below indexes ends and
        // knees by the length of the path.
        ASSERT_EQ(path.size(), c.ends.size());
        // The default point is the origin, where the first step must start.
        PathPoint from;
        for (std::size_t i = 0; i < path.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_EQ(path[i].start, from);
            EXPECT_EQ(path[i].end, c.ends[i]);
            EXPECT_EQ(path[i].bends, c.knees[i].has_value());
            if (c.knees[i]) {
                EXPECT_EQ(path[i].knee, *c.knees[i]);
            }
            from = path[i].end;
        }
    }
}

// The start counts as a point of its own: the single long step only goes down in Y, yet its maxY
// is 0. The empty macro gives a box of zeros.
TEST(MacroPath, BoundsHoldTheStartAndEveryPoint) {
    for (const MacroCase& c : macros()) {
        SCOPED_TRACE(c.name);
        const PathBounds b = boundsOf(tracePath(c.steps));
        EXPECT_EQ(b.minX, c.bounds.minX);
        EXPECT_EQ(b.maxX, c.bounds.maxX);
        EXPECT_EQ(b.minY, c.bounds.minY);
        EXPECT_EQ(b.maxY, c.bounds.maxY);
    }
}

// The axes run side by side, so their times are not added: 1500 and 700 steps at period 3 take
// 4500 units, not 6600.
TEST(MacroPath, RunTimeIsTheLongerAxisRunPlusTheDelayOfEachStep) {
    for (const MacroCase& c : macros()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runTime(c.steps), c.runTime);
    }
}

TEST(MacroPath, APeriodThatNoEditorWouldAcceptStillTakesTime) {
    // A project file can carry a speed of 0; the step is not free and the knee is found.
    EXPECT_EQ(stepDuration(step(10, 5, 0, 4)), 20);
    // Period 0 counts as 1. X then takes 10 units and Y 5 * 4 = 20, so the step lasts 20; at unit
    // 10 Y has made 10 / 4 = 2 whole steps.
    EXPECT_EQ(traceStep({}, step(10, 5, 0, 4)).knee, (PathPoint{10, 2}));
}

TEST(PlotFit, OneScaleForBothAxesSoASquareStaysSquareAndCentred) {
    const std::vector<StepPath> square = tracePath(macros()[0].steps);
    // The square is 100 steps wide and high, so the room would allow 0.99 dots per step across and
    // 0.75 upwards. The smaller scale must win. The drawn side is 75 dots, and half of the 24
    // spare ones puts the left edge at 12.
    const PlotScale scale(boundsOf(square), 100, 76);  // room 99 x 75
    EXPECT_DOUBLE_EQ(scale.dotsPerStep(), 0.75);
    const DotPoint start = scale.toDots({0, 0});
    const DotPoint right = scale.toDots({100, 0});
    const DotPoint top = scale.toDots({0, 100});
    // Dot rows grow downwards while Y grows upwards, hence the swapped order in the second
    // difference.
    EXPECT_EQ(right.x - start.x, start.y - top.y) << "equal sides";
    EXPECT_EQ(start, (DotPoint{12, 75})) << "centred across, Y upwards";
    EXPECT_EQ(top, (DotPoint{12, 0}));
}

TEST(PlotFit, EveryPathFitsThePlotUsingAllOfOneSide) {
    for (const MacroCase& c : macros()) {
        SCOPED_TRACE(c.name);
        const std::vector<StepPath> path = tracePath(c.steps);
        const PathBounds b = boundsOf(path);
        // A plot of 98 x 68 dots has 97 and 67 as its last column and row; a scale that used the
        // full size would draw one dot outside.
        const PlotScale scale(b, 98, 68);
        const DotPoint low = scale.toDots({b.minX, b.minY});
        const DotPoint high = scale.toDots({b.maxX, b.maxY});
        for (const DotPoint p : {low, high}) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 97);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 67);
        }
        // The side that limits the scale must be used from end to end. For the zigzag that is the
        // width, which is 50 times its height. A path without extent, such as the empty macro, has
        // no side to fill.
        if (b.width() || b.height())
            EXPECT_TRUE((low.x == 0 && high.x == 97) || (high.y == 0 && low.y == 67))
                << "from " << low.x << "/" << low.y << " to " << high.x << "/" << high.y;
        else
            EXPECT_EQ(low, (DotPoint{49, 34})) << "a path on one point sits in the middle";
    }
}

TEST(MacroPathSteps, TakeSignsFromTheFlagsAndPeriodsFromTheMotionMode) {
    Project project;
    fillProgramDefaults(project);
    // The table keeps 40000 and a cleared sign flag, so the -40000 expected below shows that the
    // flag was applied.
    storeStepDistances(project.stepTable, macroStepEntry(3, 0), -40000, 20);
    // Same time must ignore these two speeds and give both axes the step speed 42; Different time
    // must return them.
    storeStepSpeeds(project.stepTable, macroStepEntry(3, 0), 9, 250);
    storeStepDelay(project.stepTable, macroStepEntry(3, 0), 7);
    storeStepDistances(project.stepTable, macroStepEntry(3, 1), 5, -6);
    MotorSettings settings;
    settings.stepSpeed = 42;

    settings.motionMode = SameTime;
    std::vector<PathStep> steps = macroPathSteps(project.stepTable, settings, 3, 2);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].x, -40000);
    EXPECT_EQ(steps[0].y, 20);
    EXPECT_EQ(steps[0].periodX, 42);
    EXPECT_EQ(steps[0].periodY, 42);
    EXPECT_EQ(steps[0].delay, 7);
    EXPECT_TRUE(steps[0].together);
    EXPECT_EQ(steps[1].x, 5);
    EXPECT_EQ(steps[1].y, -6);

    settings.motionMode = DifferentTime;
    // Only one step is asked for, so the second stored one must not appear.
    steps = macroPathSteps(project.stepTable, settings, 3, 1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].periodX, 9);
    EXPECT_EQ(steps[0].periodY, 250);
    EXPECT_FALSE(steps[0].together);
}

TEST(MacroPathSteps, ALengthFromABadFileStaysWithinTheMacro) {
    Project project;
    fillProgramDefaults(project);
    MotorSettings settings;
    // Macro 9 is the last one and owns entries 450 to 499. Without the cut to 50 steps, a length
    // of 99 would read on into the positions, which start at entry 500.
    EXPECT_EQ(macroPathSteps(project.stepTable, settings, 9, 99).size(), 50u);
    EXPECT_TRUE(macroPathSteps(project.stepTable, settings, 9, -3).empty());
}

}  // namespace
