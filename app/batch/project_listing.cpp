/*
 * Turns a loaded project into lines of text: for each macro a heading, a column line and its
 * steps, then the stored positions. The motion mode picks both the column line and the row format,
 * so the two have to change together. Cells come from the table's text mirrors, stripped of
 * padding and right-aligned again by the formats. Nothing is printed here; the lines go back
 * without line ends.
 */
#include "app/batch/project_listing.h"

#include <cstdarg>
#include <cstdio>

#include "data/macro_path.h"
#include "editors/path_legend.h"

namespace {

// A mirror as the editor shows it, without the padding the files keep.
std::string shown(const char* mirror) {
    const std::string text(mirror);
    const std::size_t first = text.find_first_not_of(' ');
    // A mirror of blanks alone becomes an empty string; substr at npos would throw.
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The attribute lets the compiler check arguments against the format, so strings must go in as
// c_str().
std::string row(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string row(const char* format, ...) {
    // A longer row is cut at 159 characters, not overrun.
    char text[160];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string macroHeading(const StepTable& table, const MotorSettings& settings, int macro) {
    const int length = table.macroLength[macro];
    const int64_t units = runTime(macroPathSteps(table, settings, macro, length));
    // Macros count from 0 in the table and from 1 in the text: macro 0 with one step reads "Macro
    // 1: 1 step, about ...".
    return row("Macro %d: %d step%s, about %s%s", macro + 1, length, length == 1 ? "" : "s",
               runTimeText(units).c_str(), settings.periodicity ? " a run (it repeats)" : "");
}

std::string stepRow(const StepEntry& e, int step, bool differentTime) {
    const std::string x = shown(e.posXText), y = shown(e.posYText), delay = shown(e.delayText);
    // The widths follow the column lines in projectListing: X ends in column 14 there and here (2
    // + 4 + 2 + 6).
    if (!differentTime)
        return row("  %4d  %6s  %6s  %5s  %6u", step + 1, x.c_str(), y.c_str(), delay.c_str(),
                   unsigned(e.outputLine));
    return row("  %4d  %6s  %5s  %6s  %5s  %5s  %6u", step + 1, x.c_str(),
               shown(e.speedXText).c_str(), y.c_str(), shown(e.speedYText).c_str(), delay.c_str(),
               unsigned(e.outputLine));
}

}  // namespace

std::vector<std::string> projectListing(const StepTable& table, const MotorSettings& settings) {
    const bool differentTime = settings.motionMode == DifferentTime;
    std::vector<std::string> lines;
    for (int macro = 0; macro < MACRO_COUNT; ++macro) {
        lines.push_back(macroHeading(table, settings, macro));
        lines.push_back(differentTime ? "  step       X  speed       Y  speed  delay  output"
                                      : "  step       X       Y  delay  output");
        // A macro of length 0 keeps its heading and column line, with no rows below.
        for (int step = 0; step < table.macroLength[macro]; ++step)
            lines.push_back(stepRow(table.entry[macroStepEntry(macro, step)], step, differentTime));
    }
    lines.push_back("Stored positions:");
    lines.push_back("  position       X       Y");
    for (int position = 0; position < POSITION_COUNT; ++position) {
        const StepEntry& e = table.entry[positionEntry(position)];
        lines.push_back(row("  %8d  %6s  %6s", position + 1, shown(e.posXText).c_str(),
                            shown(e.posYText).c_str()));
    }
    return lines;
}
