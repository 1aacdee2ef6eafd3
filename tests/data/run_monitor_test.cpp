// What the title row says of a started macro or position as the seconds pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/run_monitor.h"

namespace {

// The estimate is kept in units of 200 us, five to a millisecond: 12000 ms become 60000 units. The
// index counts from 0, while the text shows index + 1.
StartedItem macro(int index, int64_t estimateMs, bool repeats = false) {
    StartedItem item;
    item.index = index;
    item.estimateUnits = estimateMs * 5;
    item.repeats = repeats;
    return item;
}

struct MonitorCase {
    StartedItem item;
    int64_t elapsedMs;
    std::string text;
};

// Time left is rounded up, so 11999 ms still read as 12 s and the last millisecond as 1 s; at the
// estimate the text turns empty. Time since the start is rounded down: 61999 ms read as 1 min 01
// s. A repeating macro shows no time, even after its estimate has passed.
TEST(RunMonitor, CountsAMacroDownToItsEstimateAndAPositionUpFromItsStart) {
    const std::vector<MonitorCase> cases = {
        {macro(2, 12000), 0, "Macro 3: about 12 s left"},
        {macro(2, 12000), 1, "Macro 3: about 12 s left"},
        {macro(2, 12000), 1000, "Macro 3: about 11 s left"},
        {macro(2, 12000), 11999, "Macro 3: about 1 s left"},
        {macro(2, 12000), 12000, ""},
        {macro(2, 12000), 13000, ""},
        {macro(0, 400), 0, "Macro 1: about 1 s left"},
        {macro(0, 0), 0, ""},
        {macro(9, 125000), 0, "Macro 10: about 2 min 05 s left"},
        {macro(9, 3723000), 0, "Macro 10: about 1 h 02 min 03 s left"},
        {macro(4, 1000, true), 5000, "Macro 5: repeats"},
        {startedPosition(0), 0, "Position 1: 0 s since start"},
        {startedPosition(6), 61999, "Position 7: 1 min 01 s since start"},
    };
    for (const MonitorCase& c : cases)
        EXPECT_EQ(runMonitorText(c.item, c.elapsedMs), c.text) << c.text << " at " << c.elapsedMs;
}

TEST(RunMonitor, AMacroTakesThePathViewsEstimateAndTheSettingsRepeat) {
    // The zeroed table leaves the distances at 0, so only the delays take time: 7 + 5 = 12 s.
    // Counting the third step as well would give 42 s.
    StepTable table{};
    table.macroLength[2] = 2;
    table.entry[2 * MACRO_STEP_COUNT].delay = 7;
    table.entry[2 * MACRO_STEP_COUNT + 1].delay = 5;
    table.entry[2 * MACRO_STEP_COUNT + 2].delay = 30;  // beyond the macro's length
    MotorSettings settings;
    settings.stepSpeed = 1;
    const StartedItem once = startedMacro(table, settings, 2);
    EXPECT_EQ(runMonitorText(once, 0), "Macro 3: about 12 s left");
    settings.periodicity = 1;
    EXPECT_EQ(runMonitorText(startedMacro(table, settings, 2), 0), "Macro 3: repeats");
}

}  // namespace
