/*
 * Checks how the motor settings travel between a record in memory and a file of ten bytes, one
 * byte per field. The read cases load a file over a record full of leftovers and compare all ten
 * fields. The write cases look at the bytes and also at the directory, so that a stray temporary
 * file or a damaged old file is noticed. Further tests cover the range check of the three timings
 * and the step from a number to a motion mode.
 */
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/motor_settings.h"
#include "data/settings_file.h"
#include "tests/data/file_size_limit.h"
#include "tests/support/in_temp_dir.h"

namespace {

// The order is that of the bytes in the file, and the expected lists in the read cases rely on it.
// Reordering one side alone would compare the wrong fields.
std::vector<int> asList(const MotorSettings& s) {
    return {s.stepMode,  s.motionMode, s.periodicity, s.motorType,    s.endOfMacro,
            s.stepSpeed, s.pwmHigh,    s.pwmLow,      s.stepsPerTurn, s.afterReset};
}

// Zero bytes are kept, because the string takes its length from the number of values and not from
// a terminator.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(v);
    return text;
}

// Something no file case produces, so a reader that forgets a field is caught.
MotorSettings leftovers() {
    MotorSettings s;
    s.stepMode = s.periodicity = s.motorType = s.endOfMacro = s.stepsPerTurn = s.afterReset = 9;
    s.motionMode = static_cast<MotionMode>(9);  // no mode: a reader must set it
    s.stepSpeed = s.pwmHigh = s.pwmLow = 99;
    return s;
}

// In the order of asList: the three ones are stepSpeed, pwmHigh and pwmLow.
const std::vector<int> defaults = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0};

// The optional keeps a missing file apart from an empty one, although both must lead to the
// defaults.
struct ReadCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    std::vector<int> expected;        // in file order
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// InTempDir already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class SettingsFileRead : public InTempDir, public ::testing::WithParamInterface<ReadCase> {
protected:
    MotorSettings settings;
};

TEST_P(SettingsFileRead, GivesTheRecordOfTheFile) {
    if (GetParam().file) writeFile(SETTINGS_FILE_NAME, *GetParam().file);
    // The record is spoiled just before reading, so the values compared must come from the reader
    // and not from the constructor.
    settings = leftovers();
    readSettingsFile(settings);
    EXPECT_EQ(asList(settings), GetParam().expected);
}

// The clamping case also shows that bytes are read unsigned: 255 and 251 come back as they are in
// the timings, and 255 and 128 become 1 as choices. A file that is too short is dropped whole, so
// the five ones in it do not reach the record.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileRead,
    ::testing::Values(ReadCase{"Missing", std::nullopt, defaults},
                      ReadCase{"EveryFieldItsOwnValue",
                               bytes({1, 1, 0, 1, 0, 20, 30, 5, 1, 1}),
                               {1, 1, 0, 1, 0, 20, 30, 5, 1, 1}},
                      ReadCase{"SevenMeansDifferentTime",
                               bytes({0, 7, 0, 0, 0, 1, 1, 1, 0, 0}),
                               {0, DifferentTime, 0, 0, 0, 1, 1, 1, 0, 0}},
                      ReadCase{"ChoicesAbove1AreClampedTimingsAreNot",
                               bytes({2, 255, 128, 3, 4, 0, 255, 251, 200, 9}),
                               {1, 1, 1, 1, 1, 0, 255, 251, 1, 1}},
                      ReadCase{"FiveBytesCountAsMissing", bytes({1, 1, 1, 1, 1}), defaults},
                      ReadCase{"EmptyCountsAsMissing", "", defaults},
                      ReadCase{"BytesAfterTheTenthAreIgnored",
                               bytes({1, 0, 1, 0, 1, 2, 3, 4, 0, 1, 77, 88}),
                               {1, 0, 1, 0, 1, 2, 3, 4, 0, 1}}),
    [](const ::testing::TestParamInfo<ReadCase>& test) { return test.param.name; });

// What the Setup dialog would refuse is read as it stands, and named as out of range.
TEST(SettingsTimings, OutsideWhatTheSetupDialogTakesAreNamedInItsOrder) {
    // Only the first misfit is reported, in the order step speed, PWM high, PWM low: {251, 0, 251}
    // names the step speed alone. PWM low may be 0, the other two may not.
    struct Case {
        int stepSpeed, pwmHigh, pwmLow;
        const char* detail;  // empty: all fit
    };
    const Case cases[] = {
        {1, 1, 0, ""},
        {250, 250, 250, ""},
        {0, 1, 1, "the step speed 0 is outside 1..250"},
        {251, 0, 251, "the step speed 251 is outside 1..250"},
        {20, 0, 1, "PWM high 0 is outside 1..250"},
        {20, 255, 1, "PWM high 255 is outside 1..250"},
        {20, 30, 251, "PWM low 251 is outside 0..250"},
    };
    for (const Case& c : cases) {
        MotorSettings s;
        s.stepSpeed = int16_t(c.stepSpeed);
        s.pwmHigh = int16_t(c.pwmHigh);
        s.pwmLow = int16_t(c.pwmLow);
        const FileOutcome outcome = timingOutOfRange(s);
        // An empty detail begins with the terminator, so *c.detail is 0 exactly for the rows where
        // all timings fit.
        EXPECT_EQ(outcome.problem, *c.detail ? FileProblem::BadField : FileProblem::None)
            << c.detail;
        EXPECT_EQ(outcome.detail, c.detail);
    }
}

class SettingsFileWrite : public InTempDir {
protected:
    MotorSettings settings;
};

MotorSettings setupExample() {
    MotorSettings s;  // Same time, Half, One time, Bipolar, 200, keep ON, go to 0
    s.stepSpeed = 250;
    s.pwmHigh = 1;
    s.pwmLow = 0;
    return s;
}

TEST_F(SettingsFileWrite, WritesTenBytesInFileOrder) {
    settings = setupExample();
    writeSettingsFile(settings);
    EXPECT_EQ(readFile(SETTINGS_FILE_NAME), bytes({0, 0, 0, 0, 0, 250, 1, 0, 0, 0}));
}

TEST_F(SettingsFileWrite, WhatIsWrittenReadsBackAndReplacesALongerFile) {
    // The old file is longer than the new one. Writing over its start only would leave 54 old
    // bytes behind, which the size check below would show.
    writeFile(SETTINGS_FILE_NAME, std::string(64, '\1'));
    MotorSettings written;
    written.stepMode = 1;
    written.motionMode = DifferentTime;
    written.stepsPerTurn = 1;
    written.afterReset = 1;
    written.stepSpeed = 17;
    written.pwmHigh = 250;
    written.pwmLow = 3;
    settings = written;
    writeSettingsFile(settings);
    EXPECT_EQ(readFile(SETTINGS_FILE_NAME).size(), SETTINGS_FILE_SIZE);
    // A listing with just this name shows that the write left no helper file.
    EXPECT_EQ(entries(), std::vector<std::string>{SETTINGS_FILE_NAME});

    settings = leftovers();
    readSettingsFile(settings);
    EXPECT_EQ(asList(settings), asList(written));
}

TEST_F(SettingsFileWrite, AWriteThatCannotBeDoneLeavesTheOldFile) {
    const std::string old = bytes({1, 1, 0, 1, 0, 20, 30, 5, 1, 1});
    writeFile(SETTINGS_FILE_NAME, old);
    settings = setupExample();
    {
        // Four bytes are fewer than the ten to be written, so the write must fail. The block ends
        // the limit before the checks, which may themselves need to write output. The old content
        // survives only if the new bytes never go straight into the old file.
        FileSizeLimit limit(4);
        writeSettingsFile(settings);
    }
    EXPECT_EQ(readFile(SETTINGS_FILE_NAME), old);
    EXPECT_EQ(entries(), std::vector<std::string>{SETTINGS_FILE_NAME});
}

TEST_F(SettingsFileWrite, NameThatIsNoPlainFileGivesTheDefaultsAtOnceAndIsLeftAlone) {
    // A pipe would hold the start-up until a writer came; the write would replace it.
    ASSERT_EQ(mkfifo(SETTINGS_FILE_NAME, 0600), 0);
    settings = leftovers();
    const FileOutcome read = readSettingsFile(settings);
    EXPECT_EQ(read.problem, FileProblem::NotAFile);
    EXPECT_EQ(read.detail, "it is a named pipe, not a file");
    EXPECT_EQ(asList(settings), defaults);
    EXPECT_EQ(writeSettingsFile(settings).problem, FileProblem::NotAFile);
    struct stat status {};
    // lstat looks at the name without opening it, so the check itself cannot wait on the pipe.
    ASSERT_EQ(lstat(SETTINGS_FILE_NAME, &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// The settings file's byte and the Setup dialog's choice become a mode the one way.
TEST(MotionModeOf, ZeroIsSameTimeAndAnythingAboveDifferentTime) {
    const struct {
        int choice;
        MotionMode mode;
    } cases[] = {{0, SameTime}, {1, DifferentTime}, {2, DifferentTime}, {255, DifferentTime}};
    for (const auto& c : cases) EXPECT_EQ(motionModeOf(c.choice), c.mode) << c.choice;
}

}  // namespace
