#pragma once
// How the controller drives the motors; edited by the Setup dialog, kept in torvan.stp.
// The application holds the settings of the run and hands them to the flows that need them.

#include <cstdint>

// The program's central switch: it picks the project file format, the macro editor
// variant and the download layout.
enum MotionMode : uint8_t { SameTime = 0, DifferentTime = 1 };

// "Same time" or "Different time", as the motor setup names the modes.
const char* motionModeName(MotionMode mode);

// The one way a number becomes a mode, for the settings file's byte and the Setup dialog's
// choice alike: 0 is Same time, anything above it Different time.
MotionMode motionModeOf(int choice);

struct MotorSettings {
    int16_t stepMode = 0;  // 0 Half, 1 Full
    MotionMode motionMode = SameTime;
    int16_t periodicity = 0;   // 0 One time, 1 Repeat
    int16_t motorType = 0;     // 0 Bipolar, 1 Unipolar
    int16_t stepsPerTurn = 0;  // 0 for 200, 1 for 400
    int16_t endOfMacro = 0;    // 0 Voltage keep ON, 1 Voltage keep OFF
    int16_t afterReset = 0;    // 0 go to position 0, 1 unchanged position
    int16_t stepSpeed = 1;     // 1..250, units of 200 us
    int16_t pwmHigh = 1;       // 1..250, units of 200 us
    int16_t pwmLow = 1;        // 0..250, units of 200 us
};
