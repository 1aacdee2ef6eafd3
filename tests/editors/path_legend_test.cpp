// The run time as the legend shows it, and what the legend says beside the plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/path_legend.h"

namespace {

// 5000 units make one second, so a unit is 0.2 ms.
struct TimeCase {
    int64_t units;
    const char* text;
};

TEST(RunTimeText, ReadsInTheUnitThatFitsAndNeverRoundsUp) {
    // Every value sits at a change of unit or just below one, where rounding up would show: 299999
    // units are 59.9998 s and must read 59.99 s, not 60.00 s. The last row is 826687500 units or
    // 165337.5 s, and its half second is dropped.
    const TimeCase cases[] = {
        {0, "0.0 ms"},
        {1, "0.2 ms"},
        {4999, "999.8 ms"},
        {5000, "1.00 s"},
        {299999, "59.99 s"},
        {300000, "1 min 00 s"},
        {3600 * 5000 - 1, "59 min 59 s"},
        {50 * (65535 * 250 + 30 * 5000), "45 h 55 min 37 s"},  // 50 steps at the limits
    };
    for (const TimeCase& c : cases) EXPECT_EQ(runTimeText(c.units), c.text) << c.units;
}

// A line has to match as a whole, so changed spacing or an extra word fails the test.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(PathLegend, GivesTheExtentTheStepsAndTheTimeAsAnEstimate) {
    PathSummary s;
    s.macro = 2;
    s.steps = 4;
    s.macroLength = 4;
    s.bounds = {-100, 400, 0, 65535};
    // 12345 / 5000 is 2.469 s, which is cut to 2.46.
    s.runTime = 12345;
    s.mode = DifferentTime;
    const std::vector<std::string> lines = pathLegend(s, PlotGlyphs::Braille);
    EXPECT_TRUE(has(lines, "Macro 3, Different time"));
    EXPECT_TRUE(has(lines, "Steps: 4"));
    EXPECT_TRUE(has(lines, "X: -100..400"));
    EXPECT_TRUE(has(lines, "Y: 0..65535"));
    EXPECT_TRUE(has(lines, "Run time: 2.46 s"));
    EXPECT_TRUE(has(lines, "an estimate from the"));
    EXPECT_TRUE(has(lines, "\u2022 step end, numbered"));
    EXPECT_FALSE(has(lines, "(the macro ends at 4)"));
    // size() counts bytes, and the bullet takes three of them in UTF-8, so that line is held to a
    // slightly tighter limit than 24 columns.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 24u) << line;
}

TEST(PathLegend, NamesTheHighlightedStepAndAMacroDrawnPastItsEnd) {
    // The macro and the mode are left at their defaults, which the legend shows as macro 1 and
    // Same time. The highlight is an index from 0, so 6 is named step 7.
    PathSummary s;
    s.steps = 7;
    s.macroLength = 1;
    s.highlight = 6;
    s.typed = true;
    const std::vector<std::string> lines = pathLegend(s, PlotGlyphs::Ascii);
    EXPECT_TRUE(has(lines, "Macro 1, Same time"));
    EXPECT_TRUE(has(lines, "(the macro ends at 1)"));
    EXPECT_TRUE(has(lines, "Step 7 highlighted,"));
    EXPECT_TRUE(has(lines, "  as typed, not stored"));
    EXPECT_TRUE(has(lines, "o step end, numbered"));
}

}  // namespace
