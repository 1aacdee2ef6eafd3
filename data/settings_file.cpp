/*
 * Keeps the motor settings in a fixed ten-byte file, where a byte's position alone says which
 * setting it is. Reading decodes without checking the timings against their ranges;
 * timingOutOfRange is a separate step that the caller runs on the result. Writing encodes all ten
 * bytes and replaces the file in one atomic write.
 */
#include "data/settings_file.h"

#include <cstring>
#include <string>

#include "data/atomic_file.h"
#include "data/low_byte.h"
#include "data/regular_file.h"
#include "data/value_ranges.h"

namespace {

// Pairs a field of MotorSettings with its range and the name used in messages, so one loop can
// check all the timings.
struct Timing {
    const char* name;
    int16_t MotorSettings::*field;
    ValueRange range;
};

// The order counts: timingOutOfRange reports the first entry that fails and stops there.
constexpr Timing TIMINGS[] = {{"the step speed", &MotorSettings::stepSpeed, STEP_SPEED_RANGE},
                              {"PWM high", &MotorSettings::pwmHigh, PWM_HIGH_RANGE},
                              {"PWM low", &MotorSettings::pwmLow, PWM_LOW_RANGE}};

int16_t choice(uint8_t byte) { return byte > 1 ? int16_t{1} : int16_t{byte}; }

// The file's bytes from the record and back; the 0/1 choices read above 1 become 1, the
// three timings are taken as they stand (the Setup dialog checks them).
void encodeSettings(const MotorSettings& s, uint8_t (&bytes)[SETTINGS_FILE_SIZE]) {
    // These indexes are the file format. decodeSettings must use the same ones, and moving one
    // would make existing files read into the wrong settings.
    bytes[0] = low8(s.stepMode);
    bytes[1] = low8(s.motionMode);
    bytes[2] = low8(s.periodicity);
    bytes[3] = low8(s.motorType);
    bytes[4] = low8(s.endOfMacro);
    bytes[5] = low8(s.stepSpeed);
    bytes[6] = low8(s.pwmHigh);
    bytes[7] = low8(s.pwmLow);
    bytes[8] = low8(s.stepsPerTurn);
    bytes[9] = low8(s.afterReset);
}

MotorSettings decodeSettings(const uint8_t (&bytes)[SETTINGS_FILE_SIZE]) {
    MotorSettings s;
    s.stepMode = choice(bytes[0]);
    s.motionMode = motionModeOf(bytes[1]);
    s.periodicity = choice(bytes[2]);
    s.motorType = choice(bytes[3]);
    s.endOfMacro = choice(bytes[4]);
    // The byte is unsigned, so a timing reads back as 0..255 and never negative.
    s.stepSpeed = bytes[5];
    s.pwmHigh = bytes[6];
    s.pwmLow = bytes[7];
    s.stepsPerTurn = choice(bytes[8]);
    s.afterReset = choice(bytes[9]);
    return s;
}

}  // namespace

FileOutcome readSettingsFile(MotorSettings& settings) {
    // Set before anything can fail, so each early return below leaves the caller with the
    // defaults.
    settings = MotorSettings{};
    std::string text;
    // The size doubles as the read limit: bytes after the tenth are ignored, and only a shorter
    // file is refused.
    FileOutcome read = readRegularFile(SETTINGS_FILE_NAME, SETTINGS_FILE_SIZE, text);
    if (!read.ok()) return read;
    if (text.size() < SETTINGS_FILE_SIZE) return {FileProblem::CutShort, {}};
    uint8_t bytes[SETTINGS_FILE_SIZE];
    memcpy(bytes, text.data(), sizeof bytes);
    settings = decodeSettings(bytes);
    return {};
}

FileOutcome timingOutOfRange(const MotorSettings& settings) {
    for (const Timing& timing : TIMINGS) {
        const int value = settings.*timing.field;
        if (!timing.range.holds(value))
            return {FileProblem::BadField, std::string(timing.name) + " " + std::to_string(value) +
                                               " is outside " + rangeText(timing.range)};
    }
    return {};
}

FileOutcome writeSettingsFile(const MotorSettings& settings) {
    uint8_t bytes[SETTINGS_FILE_SIZE];
    encodeSettings(settings, bytes);
    return writeFileAtomically(SETTINGS_FILE_NAME, bytes, sizeof bytes);
}
