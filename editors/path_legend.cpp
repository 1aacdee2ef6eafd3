/*
 * Turns a path summary into the text lines shown beside the plot, one string per line. pathLegend
 * sets the order and leaves out lines that do not apply; the helpers above it format numbers, run
 * times and the step mark.
 */
#include "editors/path_legend.h"

#include <cinttypes>
#include <cstdio>

#include "data/motor_settings.h"

namespace {

template <typename... Values>
std::string formatted(const char* format, Values... values) {
    // snprintf cuts a longer result at 63 characters, so each piece must stay short.
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string extentLine(char axis, int64_t from, int64_t to) {
    return formatted("%c: %" PRId64 "..%" PRId64, axis, from, to);
}

std::string utf8(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text += char(c);
    } else {  // the marks stay inside the Basic Multilingual Plane
        // Three bytes carry 4, 6 and 6 bits: U+2022 becomes E2 80 A2.
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
    return text;
}

}  // namespace

std::string runTimeText(int64_t units) {
    // Cut, never rounded up: 59.9998 s must not read as a minute.
    if (units < TIME_UNITS_PER_SECOND) {
        // A unit is 200 us, or two tenths of a millisecond: 7 units give 14 and read "1.4 ms".
        const int64_t tenthsOfMs = units * 2;
        return formatted("%" PRId64 ".%" PRId64 " ms", tenthsOfMs / 10, tenthsOfMs % 10);
    }
    if (units < 60 * TIME_UNITS_PER_SECOND) {
        // Fifty units make a hundredth of a second, so 299999 units give 5999 and read "59.99 s".
        const int64_t hundredths = units / 50;
        return formatted("%" PRId64 ".%02" PRId64 " s", hundredths / 100, hundredths % 100);
    }
    const int64_t seconds = units / TIME_UNITS_PER_SECOND;
    if (seconds < 3600)
        return formatted("%" PRId64 " min %02" PRId64 " s", seconds / 60, seconds % 60);
    // 3725 seconds read "1 h 02 min 05 s".
    return formatted("%" PRId64 " h %02" PRId64 " min %02" PRId64 " s", seconds / 3600,
                     seconds / 60 % 60, seconds % 60);
}

std::vector<std::string> pathLegend(const PathSummary& s, PlotGlyphs glyphs) {
    std::vector<std::string> lines;
    lines.push_back(formatted("Macro %d, ", s.macro + 1) + motionModeName(s.mode));
    lines.push_back(formatted("Steps: %d", s.steps));
    // True when the step being edited lies beyond the macro's stored length.
    if (s.steps > s.macroLength)
        lines.push_back(formatted("(the macro ends at %d)", s.macroLength));
    lines.push_back("");
    lines.push_back("Extent in steps:");
    lines.push_back(extentLine('X', s.bounds.minX, s.bounds.maxX));
    lines.push_back(extentLine('Y', s.bounds.minY, s.bounds.maxY));
    lines.push_back("");
    lines.push_back("Run time: " + runTimeText(s.runTime));
    lines.push_back("an estimate from the");
    lines.push_back("settings, not measured");
    lines.push_back("");
    lines.push_back("S start   E end");
    lines.push_back(utf8(stepEndMark(glyphs)) + " step end, numbered");
    // The comma leads on to the "as typed" line, which must therefore come next.
    if (s.highlight != NO_STEP)
        lines.push_back(formatted("Step %d highlighted", s.highlight + 1) + (s.typed ? "," : ""));
    if (s.typed) lines.push_back("  as typed, not stored");
    lines.push_back("");
    lines.push_back("Esc closes");
    return lines;
}
