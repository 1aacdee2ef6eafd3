/*
 * Turns a started item and the milliseconds since its start into one line of text. startedMacro
 * works out the estimate once, from the table as it stands at that moment, and runMonitorText only
 * takes the elapsed time off it, so later edits of the table leave the countdown alone.
 */
#include "data/run_monitor.h"

#include "data/macro_path.h"

namespace {

constexpr int64_t UNITS_PER_MS = TIME_UNITS_PER_SECOND / 1000;

std::string twoDigits(int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Larger units appear only when needed and the parts after the first are padded: 59 gives "59 s",
// 65 "1 min 05 s", 3725 "1 h 02 min 05 s".
std::string durationText(int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    const std::string rest = twoDigits(seconds % 60) + " s";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min " + rest;
    return std::to_string(seconds / 3600) + " h " + twoDigits(seconds / 60 % 60) + " min " + rest;
}

}  // namespace

StartedItem startedMacro(const StepTable& table, const MotorSettings& settings, int macro) {
    StartedItem item;
    item.index = macro;
    item.estimateUnits = runTime(macroPathSteps(table, settings, macro, table.macroLength[macro]));
    item.repeats = settings.periodicity != 0;
    return item;
}

std::string storedItemName(bool macro, int index) {
    return (macro ? "Macro " : "Position ") + std::to_string(index + 1);
}

StartedItem startedPosition(int position) {
    StartedItem item;
    item.macro = false;
    item.index = position;
    return item;
}

std::string runMonitorText(const StartedItem& item, int64_t elapsedMs) {
    const std::string name = storedItemName(item.macro, item.index);
    if (!item.macro) return name + ": " + durationText(elapsedMs / 1000) + " since start";
    if (item.repeats) return name + ": repeats";
    // Five units make a millisecond: an estimate of 10000 units less 500 ms leaves 1500, shown as
    // 2 s.
    const int64_t leftMs = item.estimateUnits / UNITS_PER_MS - elapsedMs;
    if (leftMs <= 0) return "";
    // Rounded up: the last second still shows, and zero is the end.
    return name + ": about " + durationText((leftMs + 999) / 1000) + " left";
}
