// torvan.stp as the start-up reads it from the disk: the choices are 0 or 1, the timings one
// byte each, a file that is not ten bytes long gives the defaults, and what is written
// back reads the same.
#include "data/settings_file.h"
#include "fuzz/fuzz_support.h"

namespace {

bool sameSettings(const MotorSettings& a, const MotorSettings& b) {
    return a.stepMode == b.stepMode && a.motionMode == b.motionMode &&
           a.periodicity == b.periodicity && a.motorType == b.motorType &&
           a.stepsPerTurn == b.stepsPerTurn && a.endOfMacro == b.endOfMacro &&
           a.afterReset == b.afterReset && a.stepSpeed == b.stepSpeed && a.pwmHigh == b.pwmHigh &&
           a.pwmLow == b.pwmLow;
}

bool choice(int value) { return value == 0 || value == 1; }
bool byte(int value) { return value >= 0 && value <= 255; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    resolvePathArguments(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchDirectory();
    writeInput(SETTINGS_FILE_NAME, data, size);
    MotorSettings first;
    const FileOutcome read = readSettingsFile(first);
    if (size < SETTINGS_FILE_SIZE) {
        require(!read.ok() && sameSettings(first, MotorSettings{}), "a short file gives defaults");
        return 0;
    }
    require(read.ok(), "ten bytes or more are read");
    require(choice(first.stepMode) && choice(first.motionMode) && choice(first.periodicity) &&
                choice(first.motorType) && choice(first.stepsPerTurn) && choice(first.endOfMacro) &&
                choice(first.afterReset),
            "every choice is 0 or 1");
    require(byte(first.stepSpeed) && byte(first.pwmHigh) && byte(first.pwmLow),
            "every timing is one byte");
    require(writeSettingsFile(first).ok(), "the file is written back");
    MotorSettings again;
    require(readSettingsFile(again).ok() && sameSettings(first, again),
            "the settings read back the same");
    return 0;
}
