// The two formats between text and table: what is written, what is read back, and that a
// file refused for any reason leaves the table exactly as it was.
#include <iterator>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "data/project_text.h"
#include "data/speed_ratio.h"
#include "tests/data/project_fixture.h"

namespace {

class ProjectText : public ProjectFixture {};

std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

TEST_F(ProjectText, StartUpTableIsWrittenWithItsAlignmentBlanksAndCrLf) {
    EXPECT_EQ(formatProjectText(project.stepTable, SameTime),
              "QuendarisTorvan_1\r\n" + repeated("     0      0  0 0\r\n", USED_ENTRY_COUNT) +
                  repeated("1\r\n", MACRO_COUNT));
    EXPECT_EQ(formatProjectText(project.stepTable, DifferentTime),
              "QuendarisTorvan_2\r\n" +
                  repeated("     0   1      0   1  0 0\r\n", USED_ENTRY_COUNT) +
                  repeated("1\r\n", MACRO_COUNT));
}

// Reading changes the start-up table although all its numbers stay the same: the ratio fields get
// the values for ratio one and the text mirrors lose their alignment blanks. The speed mirrors
// keep theirs, because a Same time file has no speeds to store.
TEST_F(ProjectText, StartUpTableReadsBackWithRatioOneAndMirrorsWithoutBlanks) {
    ASSERT_TRUE(
        readProjectText(project.stepTable, formatProjectText(project.stepTable, SameTime), SameTime)
            .ok());
    for (int i = 0; i < USED_ENTRY_COUNT; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const StepEntry& e = project.stepTable.entry[i];
        EXPECT_EQ(e.posX, 0);
        EXPECT_EQ(e.posY, 0);
        // Bits 0 and 1 are set because neither distance is negative, bit 2 because X is not longer
        // than Y, and the delay of 0 adds nothing above them.
        EXPECT_EQ(e.flags, 7);
        EXPECT_EQ(e.ratioFlag, 255);
        EXPECT_EQ(e.ratioHi, 255);
        EXPECT_EQ(e.ratioLo, 106);
        EXPECT_STREQ(e.posXText, "0");
        EXPECT_STREQ(e.posYText, "0");
        EXPECT_STREQ(e.delayText, "0");
        EXPECT_STREQ(e.speedXText, "  1") << "Same time leaves the speed mirrors alone";
    }
    for (int i = USED_ENTRY_COUNT; i < ENTRY_COUNT; ++i)
        EXPECT_EQ(project.stepTable.entry[i].ratioFlag, 0) << "no file reaches entry " << i;
    for (int16_t length : project.stepTable.macroLength) EXPECT_EQ(length, 1);
}

// One line of a file and what its entry must hold after the load. The positions are magnitudes;
// their signs go into flags and stay visible in the text mirrors, so "-40000" gives posX 40000 and
// posXText "-40000".
struct EntryCase {
    const char* name;
    MotionMode mode;
    int entry;
    std::string line;
    int32_t posX, posY;
    int16_t speedX, speedY, delay;
    uint16_t outputLine, flags;
    int16_t ratioFlag, ratioHi, ratioLo;
    const char* posXText;
    const char* delayText;
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class EntryLine : public ProjectFixture, public ::testing::WithParamInterface<EntryCase> {};

// Ratio fields an entry held before the load, to show which loads keep them.
constexpr int16_t OLD_RATIO[] = {201, 202, 203};

TEST_P(EntryLine, GivesTheNumbersAndTheDerivedFields) {
    const EntryCase& c = GetParam();
    // The reference stays valid across the load because the entries are an array inside the table
    // and are filled in place.
    StepEntry& e = project.stepTable.entry[c.entry];
    // These values differ from those the rows expect of a computed ratio, so 201, 202, 203
    // afterwards mean that the load did not touch the fields.
    e.ratioFlag = OLD_RATIO[0];
    e.ratioHi = OLD_RATIO[1];
    e.ratioLo = OLD_RATIO[2];
    // Only the row's entry gets its line; the others keep the start values, which makes the file
    // complete and acceptable.
    ASSERT_TRUE(
        readProjectText(project.stepTable, projectText(c.mode, {{c.entry, c.line}}), c.mode).ok());
    EXPECT_EQ(e.posX, c.posX);
    EXPECT_EQ(e.posY, c.posY);
    EXPECT_EQ(e.speedX, c.speedX);
    EXPECT_EQ(e.speedY, c.speedY);
    EXPECT_EQ(e.delay, c.delay);
    EXPECT_EQ(e.outputLine, c.outputLine);
    // The flags combine four things: bit 0 is set unless X is negative, bit 1 unless Y is
    // negative, bit 2 is cleared in Same time when X is the longer distance, and the delay starts
    // at bit 3. "50 -50 5 0" gives 1 + 4 + 5 * 8 = 45, and "-40000 0 3 1" gives 2 + 3 * 8 = 26.
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.ratioFlag, c.ratioFlag);
    EXPECT_EQ(e.ratioHi, c.ratioHi);
    EXPECT_EQ(e.ratioLo, c.ratioLo);
    EXPECT_STREQ(e.posXText, c.posXText);
    EXPECT_STREQ(e.delayText, c.delayText);
}

// Read as ratioHi * 256 + ratioLo, equal distances give 65386, which is 150 below 65536, and
// distances of three to one give 65086, which is 450 below. It does not matter which axis is
// longer: "300 100" and "100 300" have the same ratio fields and differ in bit 2 of the flags. The
// ratio is computed in Same time only, and only when Y is not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryLine,
    ::testing::Values(
        // X is longer and Y is 0: bit 2 cleared, the ratio kept.
        EntryCase{"NegativeLongXWithYZero", SameTime, 0, "-40000 0 3 1", 40000, 0, 1, 1, 3, 1, 26,
                  201, 202, 203, "-40000", "3"},
        EntryCase{"XThreeTimesY", SameTime, 123, "300 100 0 0", 300, 100, 1, 1, 0, 0, 3, 255, 254,
                  62, "300", "0"},
        EntryCase{"YThreeTimesX", SameTime, 499, "100 300 30 1", 100, 300, 1, 1, 30, 1, 247, 255,
                  254, 62, "100", "30"},
        // Equal magnitudes: ratio one; bit 1 carries the sign of Y.
        EntryCase{"EqualMagnitudesOppositeSigns", SameTime, 7, "50 -50 5 0", 50, 50, 1, 1, 5, 0, 45,
                  255, 255, 106, "50", "5"},
        // Stored positions are read like steps.
        EntryCase{"LastStoredPosition", SameTime, 509, "43 15 0 0", 43, 15, 1, 1, 0, 0, 3, 255, 254,
                  83, "43", "0"},
        // The ends of every range are taken.
        EntryCase{"LongestDistanceAndDelay", SameTime, 42, "-65535 65535 30 1", 65535, 65535, 1, 1,
                  30, 1, 6 + 30 * 8, 255, 255, 106, "-65535", "30"},
        // Signs are taken as they stand; the mirrors keep them.
        EntryCase{"SignsAndLeadingZeros", SameTime, 1, "+5 -0 +3 001", 5, 0, 1, 1, 3, 1, 3 + 24,
                  201, 202, 203, "+5", "+3"},
        // Different time: speeds taken, bit 2 stays, the ratio is not touched.
        EntryCase{"DifferentTimeWithSpeeds", DifferentTime, 0, "300 7 -100 250 2 1", 300, 100, 7,
                  250, 2, 1, 5 + 16, 201, 202, 203, "300", "2"},
        EntryCase{"DifferentTimeStoredPosition", DifferentTime, 500, "65535 1 65535 1 0 0", 65535,
                  65535, 1, 1, 0, 0, 7, 201, 202, 203, "65535", "0"}),
    [](const ::testing::TestParamInfo<EntryCase>& test) { return test.param.name; });

// The lengths stand on one line and the text ends right behind the last digit, so this also checks
// that the end of the text closes a token. Ten different values would reveal a shifted order.
TEST_F(ProjectText, MacroLengthsComeFromTheLastTenTokens) {
    ASSERT_TRUE(readProjectText(project.stepTable,
                                projectText(SameTime, {}, "50 2 3 4 5 6 7 8 9 10"), SameTime)
                    .ok());
    for (int m = 0; m < MACRO_COUNT; ++m)
        EXPECT_EQ(project.stepTable.macroLength[m], m == 0 ? 50 : m + 1);
}

// Rewrites a text with its tokens regrouped at random: several to a line, one spread over
// blank lines, tabs and runs of blanks.
std::string scatteredTokens(const std::string& text) {
    static const char* separators[] = {" ", "\t", "\n", "\r\n", "   ", "\n\n\t ", " \t\r\n"};
    // A fixed seed, so a failing text comes out the same on the next run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> pick(0, std::size(separators) - 1);
    // White space ahead of the magic has to be skipped as well.
    std::string scattered = "\n\t ";
    size_t pos = 0;
    while (pos < text.size()) {
        // Blanks, CR and LF are the only separators formatProjectText writes, so tabs need not be
        // looked for here.
        size_t start = text.find_first_not_of(" \r\n", pos);
        if (start == std::string::npos) break;
        // If the text ended inside a token, pos would become npos: substr then takes the rest and
        // the loop stops, since npos is not below the size.
        pos = text.find_first_of(" \r\n", start);
        scattered += text.substr(start, pos - start);
        scattered += separators[pick(random)];
    }
    return scattered;
}

// The editors' way of storing a step, so that the numbers are what they would hold.
void storeStep(StepTable& table, int entry, int32_t x, int32_t y, int16_t delay, uint16_t output,
               int16_t speedX, int16_t speedY, MotionMode mode) {
    // The distances go in first because applySpeedRatio gets only the table and the entry and so
    // has to work from what is stored there. In Same time speedX and speedY are ignored, as that
    // format has no place for them.
    storeStepDistances(table, entry, x, y);
    if (mode == SameTime)
        applySpeedRatio(table, entry);
    else
        storeStepSpeeds(table, entry, speedX, speedY);
    storeStepDelay(table, entry, delay);
    table.entry[entry].outputLine = output;
}

// Fills the used entries and the macro lengths with numbers inside the ranges a load accepts; one
// value outside them would make the round trip fail as a refused file.
void fillWithVariedSteps(StepTable& table, MotionMode mode) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> distance(-65535, 65535);
    std::uniform_int_distribution<int> delay(0, 30), output(0, 1), speed(1, 250), length(1, 50);
    std::uniform_int_distribution<int32_t> target(0, 65535);  // a stored position's
    for (int i = 0; i < USED_ENTRY_COUNT; ++i) {
        // From FIRST_POSITION_ENTRY on the entries are stored positions, whose distances must not
        // be negative, hence the second range.
        auto& pick = i < FIRST_POSITION_ENTRY ? distance : target;
        // Every fifth entry gets Y 0, so the case in which no ratio is computed is sure to occur
        // among the random steps.
        int32_t x = pick(random), y = i % 5 == 0 ? 0 : pick(random);
        // The order in which these arguments are evaluated is up to the compiler, so the numbers
        // may differ between platforms. The tests compare with the table as filled, never with
        // fixed numbers.
        storeStep(table, i, x, y, int16_t(delay(random)), uint16_t(output(random)),
                  int16_t(speed(random)), int16_t(speed(random)), mode);
    }
    for (int16_t& l : table.macroLength) l = int16_t(length(random));
}

class RoundTrip : public ProjectFixture, public ::testing::WithParamInterface<MotionMode> {};

TEST_P(RoundTrip, GivesBackEveryNumberTheEditorsStored) {
    const MotionMode mode = GetParam();
    fillWithVariedSteps(project.stepTable, mode);
    // A copy, because the load below goes into the same project.stepTable.
    const StepTable stored = project.stepTable;
    const std::string text = formatProjectText(project.stepTable, mode);

    // Entries with Y 0, and all entries in Different time, keep the ratio fields they have. The
    // load must therefore start from the same zeros as the filled table did; otherwise the
    // comparison of the ratios would depend on what was left there.
    freshTable();
    ASSERT_TRUE(readProjectText(project.stepTable, text, mode).ok());
    for (int i = 0; i < USED_ENTRY_COUNT; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const StepEntry& got = project.stepTable.entry[i];
        const StepEntry& want = stored.entry[i];
        EXPECT_EQ(got.posX, want.posX);
        EXPECT_EQ(got.posY, want.posY);
        EXPECT_EQ(got.delay, want.delay);
        EXPECT_EQ(got.outputLine, want.outputLine);
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.ratioFlag, want.ratioFlag);
        EXPECT_EQ(got.ratioHi, want.ratioHi);
        EXPECT_EQ(got.ratioLo, want.ratioLo);
        // A Same time file does not carry the speeds, so there is nothing to compare in that mode.
        if (mode == DifferentTime) {
            EXPECT_EQ(got.speedX, want.speedX);
            EXPECT_EQ(got.speedY, want.speedY);
        }
    }
    for (int m = 0; m < MACRO_COUNT; ++m)
        EXPECT_EQ(project.stepTable.macroLength[m], stored.macroLength[m]);

    // Read back, the mirrors hold the bare tokens: written again they read the same.
    const std::string again = formatProjectText(project.stepTable, mode);
    // The first text was written from mirrors as the editors leave them, this one from mirrors as
    // a load leaves them. Both steps are needed to show that repeated loading and saving settles
    // on one text.
    ASSERT_TRUE(readProjectText(project.stepTable, again, mode).ok());
    EXPECT_EQ(formatProjectText(project.stepTable, mode), again);
}

// Loads the same tokens twice, first as written and then scattered, each time into a fresh table.
// The comparison covers the bytes of the table and not just its numbers, so both loads have to
// start from the same state.
TEST_P(RoundTrip, TokensRegroupedOverLinesAndTabsReadTheSame) {
    const MotionMode mode = GetParam();
    fillWithVariedSteps(project.stepTable, mode);
    const std::string text = formatProjectText(project.stepTable, mode);

    freshTable();
    ASSERT_TRUE(readProjectText(project.stepTable, text, mode).ok());
    keepTable();
    freshTable();
    ASSERT_TRUE(readProjectText(project.stepTable, scatteredTokens(text), mode).ok());
    EXPECT_TRUE(tableAsKept());
}

INSTANTIATE_TEST_SUITE_P(BothFormats, RoundTrip, ::testing::Values(SameTime, DifferentTime),
                         [](const ::testing::TestParamInfo<MotionMode>& test) {
                             // GoogleTest builds the test's name from this and allows no blanks in
                             // it, so the modes are written without them.
                             return test.param == SameTime ? "SameTime" : "DifferentTime";
                         });

struct RefusedCase {
    const char* name;
    MotionMode mode;
    std::string text;
    FileProblem problem;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedText : public ProjectFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedText, LeavesTheTableExactlyAsItWas) {
    const RefusedCase& c = GetParam();
    // Puts values other than the start values into the first entry, and the next line does the
    // same for the last length. A load that stored fields while still checking would change one
    // end of the table or the other before it failed.
    storeStep(project.stepTable, 0, -10, 20, 5, 1, 3, 4, c.mode);
    project.stepTable.macroLength[9] = 17;
    keepTable();
    EXPECT_EQ(readProjectText(project.stepTable, c.text, c.mode).problem, c.problem);
    EXPECT_TRUE(tableAsKept());
}

// The lengths are all "9" and no line end follows them, because withoutLastToken finds the last
// token by that digit.
const std::string sameTimeFile = projectText(SameTime, {{0, "1 2 3 1"}}, "9 9 9 9 9 9 9 9 9 9");
const std::string differentTimeFile =
    projectText(DifferentTime, {{0, "1 2 3 4 5 1"}}, "9 9 9 9 9 9 9 9 9 9");

// Works only for a text whose last token is "9": everything from the last such digit on is cut,
// which leaves nine lengths and the blank behind them.
std::string withoutLastToken(const std::string& text) {
    return text.substr(0, text.find_last_of('9'));
}

// The magic is 17 characters long, so substr(17) is the file without it, beginning with its line
// end. The first 1000 characters end inside entry 122: 18 for the magic's line, 122 lines of 8,
// then three of the four fields. Under the Different time magic, the first entry takes "1 2 3 1 0
// 0", and the next one finds 0 as its X speed, which is outside 1..250; that field is named before
// the lack of tokens matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedText,
    ::testing::Values(
        RefusedCase{"DifferentTimeFileInSameTime", SameTime, differentTimeFile,
                    FileProblem::OtherMode},
        RefusedCase{"SameTimeFileInDifferentTime", DifferentTime, sameTimeFile,
                    FileProblem::OtherMode},
        RefusedCase{"Empty", SameTime, "", FileProblem::NotAProjectFile},
        RefusedCase{"OnlyWhiteSpace", SameTime, " \r\n\t\n", FileProblem::NotAProjectFile},
        RefusedCase{"MagicInOtherCase", SameTime, "quendaristorvan_1" + sameTimeFile.substr(17),
                    FileProblem::NotAProjectFile},
        RefusedCase{"MagicWithMoreBehind", SameTime, "QuendarisTorvan_1x" + sameTimeFile.substr(17),
                    FileProblem::NotAProjectFile},
        RefusedCase{"OverLongFirstToken", SameTime,
                    "QuendarisTorvan_1QuendarisTorvan_1" + sameTimeFile.substr(17),
                    FileProblem::NotAProjectFile},
        RefusedCase{"OnlyTheMagic", SameTime, "QuendarisTorvan_1\r\n", FileProblem::CutShort},
        RefusedCase{"EndsInsideAnEntry", SameTime, sameTimeFile.substr(0, 1000),
                    FileProblem::CutShort},
        RefusedCase{"LastLengthMissing", SameTime, withoutLastToken(sameTimeFile),
                    FileProblem::CutShort},
        RefusedCase{"LastLengthMissingDifferentTime", DifferentTime,
                    withoutLastToken(differentTimeFile), FileProblem::CutShort},
        // Read past the other format's magic, a Same-time file's zeros land in the speeds.
        RefusedCase{"SameTimeEntriesUnderDifferentTimeMagic", DifferentTime,
                    "QuendarisTorvan_2" + sameTimeFile.substr(17), FileProblem::BadField},
        RefusedCase{"FieldStartingWithAZeroByte", SameTime,
                    projectText(SameTime, {{4, std::string("\0"
                                                           "5 0 0 0",
                                                           8)}}),
                    FileProblem::BadField}),
    [](const ::testing::TestParamInfo<RefusedCase>& test) { return test.param.name; });

TEST_F(ProjectText, FileWithOneLengthMissingWouldBeWholeWithIt) {
    // The refusals above are for the missing token alone.
    EXPECT_TRUE(
        readProjectText(project.stepTable, withoutLastToken(sameTimeFile) + " 9", SameTime).ok());
    EXPECT_EQ(project.stepTable.macroLength[9], 9);
}

// ---- fields that are no number of their kind ---------------------------------------------

struct BadFieldCase {
    const char* name;
    MotionMode mode;
    int entry;  // the line 2 + entry, or -1: the lengths given in line
    std::string line;
    std::string detail;
};

void PrintTo(const BadFieldCase& c, std::ostream* out) { *out << c.name; }

class BadField : public ProjectFixture, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BadField, IsRefusedWithItsLineAndWhatIsWrong) {
    const BadFieldCase& c = GetParam();
    // A negative entry means that the bad field is among the lengths; all the entries then keep
    // their start values and line replaces the ten lengths.
    const std::string text =
        c.entry < 0 ? projectText(c.mode, {}, c.line) : projectText(c.mode, {{c.entry, c.line}});
    keepTable();
    const FileOutcome outcome = readProjectText(project.stepTable, text, c.mode);
    EXPECT_EQ(outcome.problem, FileProblem::BadField);
    // The detail has neither the heading nor the file's name; a load from disk puts "Incorrect
    // file !" and the name in front of it.
    EXPECT_EQ(outcome.detail, c.detail);
    EXPECT_TRUE(tableAsKept());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadField,
    ::testing::Values(BadFieldCase{"Letters", SameTime, 0, "x 0 0 0",
                                   "line 2: the X distance \"x\" is not a number"},
                      BadFieldCase{"DigitsThenLetters", SameTime, 9, "12 3ab 0 0",
                                   "line 11: the Y distance \"3ab\" is not a number"},
                      BadFieldCase{"SignAlone", SameTime, 0, "0 0 - 0",
                                   "line 2: the delay \"-\" is not a number"},
                      BadFieldCase{"ZeroByteFirst", SameTime, 0,
                                   std::string("\0"
                                               "5 0 0 0",
                                               8),
                                   "line 2: the X distance \"?5\" is not a number"},
                      BadFieldCase{"NegativeOutputLevel", SameTime, 508, "0 0 0 -1",
                                   "line 510: the output level \"-1\" is negative"},
                      BadFieldCase{"DistanceLongerThanItsField", SameTime, 3, "-1234567 20 12 0",
                                   "line 5: the X distance \"-1234567\" is too long"},
                      BadFieldCase{"DelayLongerThanItsField", SameTime, 3, "1 20 123 0",
                                   "line 5: the delay \"123\" is too long"},
                      BadFieldCase{"OutputLevelLongerThanItsField", SameTime, 3, "1 2 3 0001",
                                   "line 5: the output level \"0001\" is too long"},
                      BadFieldCase{"SpeedLongerThanItsField", DifferentTime, 3, "1 12345 2 1 3 0",
                                   "line 5: the X speed \"12345\" is too long"},
                      BadFieldCase{"YSpeedNotANumber", DifferentTime, 0, "1 1 2 0x10 3 0",
                                   "line 2: the Y speed \"0x10\" is not a number"},
                      BadFieldCase{"MacroLength", SameTime, -1, "1 1 1 1 1 1 1 1 1 12345",
                                   "line 512: the length of macro 10 \"12345\" is too long"},
                      BadFieldCase{"LongGarbageIsShownByItsStart", SameTime, 0,
                                   "0 0 0 \x01\x02"
                                   "QRSTUVWXYZQRSTUV",
                                   "line 2: the output level \"??QRSTUVWXYZ...\" is not a number"}),
    [](const ::testing::TestParamInfo<BadFieldCase>& test) { return test.param.name; });

// Every field at what the editors would refuse; a stored position's line by the targets'
// range, and by a step's for the fields no editor sets there.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, BadField,
    ::testing::Values(BadFieldCase{"DistanceBeyond16Bits", SameTime, 0, "99999 0 0 0",
                                   "line 2: the X distance \"99999\" is outside -65535..65535"},
                      BadFieldCase{"DistanceBelowItsRange", DifferentTime, 499, "0 1 -65536 1 0 0",
                                   "line 501: the Y distance \"-65536\" is outside -65535..65535"},
                      BadFieldCase{"DelayIntoTheDirectionBits", SameTime, 7, "10 10 45 0",
                                   "line 9: the delay \"45\" is outside 0..30"},
                      BadFieldCase{"DelayJustPastItsRange", DifferentTime, 7, "10 1 10 1 31 0",
                                   "line 9: the delay \"31\" is outside 0..30"},
                      BadFieldCase{"NegativeDelay", SameTime, 7, "10 10 -1 0",
                                   "line 9: the delay \"-1\" is negative"},
                      BadFieldCase{"OutputLevelTwo", SameTime, 3, "0 0 0 2",
                                   "line 5: the output level \"2\" is outside 0..1"},
                      BadFieldCase{"SpeedZero", DifferentTime, 3, "5 0 5 1 0 0",
                                   "line 5: the X speed \"0\" is outside 1..250"},
                      BadFieldCase{"SpeedBeyond8Bits", DifferentTime, 3, "5 1 5 300 0 0",
                                   "line 5: the Y speed \"300\" is outside 1..250"},
                      BadFieldCase{"NegativeSpeed", DifferentTime, 3, "5 -5 5 1 0 0",
                                   "line 5: the X speed \"-5\" is negative"},
                      BadFieldCase{"NegativeStoredPosition", SameTime, 500, "-1 0 0 0",
                                   "line 502: the X distance \"-1\" is negative"},
                      BadFieldCase{"StoredPositionBeyond16Bits", DifferentTime, 509,
                                   "0 1 65536 1 0 0",
                                   "line 511: the Y distance \"65536\" is outside 0..65535"},
                      BadFieldCase{"StoredPositionDelay", SameTime, 505, "0 0 31 0",
                                   "line 507: the delay \"31\" is outside 0..30"},
                      BadFieldCase{"StoredPositionOutputLevel", SameTime, 505, "0 0 0 7",
                                   "line 507: the output level \"7\" is outside 0..1"},
                      BadFieldCase{"StoredPositionSpeed", DifferentTime, 501, "0 251 0 1 0 0",
                                   "line 503: the X speed \"251\" is outside 1..250"},
                      BadFieldCase{"EmptyMacro", SameTime, -1, "0 1 1 1 1 1 1 1 1 1",
                                   "line 512: the length of macro 1 \"0\" is outside 1..50"},
                      BadFieldCase{"MacroLongerThanFiftySteps", DifferentTime, -1,
                                   "1 1 1 1 1 1 1 1 1 51",
                                   "line 512: the length of macro 10 \"51\" is outside 1..50"}),
    [](const ::testing::TestParamInfo<BadFieldCase>& test) { return test.param.name; });

TEST_F(ProjectText, TheFirstBadFieldInTheFilesOrderIsNamed) {
    const FileOutcome outcome = readProjectText(
        project.stepTable,
        projectText(SameTime, {{1, "0 0 0 y"}, {0, "0 x 0 0"}}, "z 1 1 1 1 1 1 1 1 1"), SameTime);
    EXPECT_EQ(outcome.detail, "line 2: the Y distance \"x\" is not a number");
}

// Whatever a file holds that is accepted, saving the table and loading the result gives the
// same table, byte for byte.
TEST_F(ProjectText, EveryAcceptedFileSavesIntoTheSameTable) {
    // Indexed by the mode below, so the first set must be the one with four fields to a line and
    // the second the one with six. The tokens use signs and leading zeros up to the widths of
    // their fields, such as "-09999" and "065535", because the mirrors must come back with them
    // unchanged.
    const std::map<int, std::string> oddButNumbers[] = {{{0, "+5 -0 +3 +1"},
                                                         {1, "000000 -09999 09 001"},
                                                         {2, "-65535 65535 30 000"},
                                                         {500, "065535 +00001 00 1"}},
                                                        {{0, "+5 +01 -0 001 +3 +1"},
                                                         {1, "000000 250 -09999 +99 09 001"},
                                                         {2, "-65535 1 65535 +1 30 000"},
                                                         {500, "065535 010 +00001 1 00 1"}}};
    for (const MotionMode mode : {SameTime, DifferentTime}) {
        SCOPED_TRACE(mode == SameTime ? "Same time" : "Different time");
        const std::map<int, std::string>& lines = oddButNumbers[mode];
        // Without this the second mode would start from the mirrors and ratio fields the first one
        // left.
        freshTable();
        const FileOutcome first = readProjectText(
            project.stepTable, projectText(mode, lines, "+1 02 003 +50 050 1 01 1 1 50"), mode);
        ASSERT_TRUE(first.ok()) << first.detail;
        // Keeps the table as the odd file left it. The second load goes on top of that same table,
        // and since the mirrors are compared too, a save that normalized "+5" to "5" would fail.
        keepTable();
        ASSERT_TRUE(
            readProjectText(project.stepTable, formatProjectText(project.stepTable, mode), mode)
                .ok());
        EXPECT_TRUE(tableAsKept());
    }
}

// The eleventh number and the word behind it would both be refused as a field, the word for not
// being a number, so acceptance shows that reading stops after the tenth length.
TEST_F(ProjectText, TokensAfterTheLastLengthAreIgnored) {
    ASSERT_TRUE(readProjectText(project.stepTable,
                                projectText(SameTime, {}, "1 2 3 4 5 6 7 8 9 10 11 junk\n"),
                                SameTime)
                    .ok());
    EXPECT_EQ(project.stepTable.macroLength[9], 10);
}

}  // namespace
