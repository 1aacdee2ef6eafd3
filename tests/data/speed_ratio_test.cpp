/*
 * Checks which axis leads a step and how the ratio of its distances is stored in three fields.
 * Each case puts two magnitudes into an entry, applies the rule and compares flags and ratio. The
 * longer axis leads, Y on a tie, and a distance of 0 on one axis alone leaves the old ratio in
 * place.
 */
#include <gtest/gtest.h>

#include "data/file_state.h"
#include "data/speed_ratio.h"
#include "data/step_table.h"

namespace {

// The ratio times 150 is t, r is t wrapped to signed 16 bits, and the fields hold 2^24 - r. For
// 300 to 100, t is 450 and 65536 - 450 = 254 * 256 + 62. A negative r passes 2^24, which makes the
// flag 256.
struct RatioCase {
    int32_t posX, posY;
    bool yLeads;
    int16_t flag, hi, lo;
};

// Entries start with ratio fields 1, 2, 3 so that "unchanged" is visible.
class SpeedRatioRule : public ::testing::TestWithParam<RatioCase> {
protected:
    Project project;
};

TEST_P(SpeedRatioRule, LeadingAxisAndRatioFollowTheStoredMagnitudes) {
    const RatioCase c = GetParam();
    StepEntry& e = project.stepTable.entry[7];
    e.posX = c.posX;
    e.posY = c.posY;
    e.flags = FLAGS_START;
    e.ratioFlag = 1;
    e.ratioHi = 2;
    e.ratioLo = 3;

    applySpeedRatio(project.stepTable, 7);

    EXPECT_EQ(bool(e.flags & FLAG_Y_LEADS), c.yLeads);
    // Choosing the leading axis must not disturb the sign bits.
    EXPECT_EQ(e.flags & (FLAG_X_NOT_NEGATIVE | FLAG_Y_NOT_NEGATIVE),
              FLAG_X_NOT_NEGATIVE | FLAG_Y_NOT_NEGATIVE);
    EXPECT_EQ(e.ratioFlag, c.flag);
    EXPECT_EQ(e.ratioHi, c.hi);
    EXPECT_EQ(e.ratioLo, c.lo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpeedRatioRule,
    ::testing::Values(RatioCase{0, 0, true, 255, 255, 106},      // equal, both zero
                      RatioCase{50, 50, true, 255, 255, 106},    // equal
                      RatioCase{3, 2, false, 255, 255, 31},      // 1.5 -> t 225
                      RatioCase{300, 100, false, 255, 254, 62},  // 3 -> t 450
                      RatioCase{100, 300, true, 255, 254, 62},
                      RatioCase{43, 15, false, 255, 254, 83},   // single precision: t 429, not 430
                      RatioCase{218, 1, false, 255, 128, 68},   // t 32700
                      RatioCase{300, 1, false, 256, 80, 56},    // t 45000 wraps to r -20536
                      RatioCase{437, 1, false, 255, 255, 242},  // t 65550 wraps again to r 14
                      RatioCase{65535, 1, false, 256, 0,
                                150},                     // the widest distance: t 9830250, r -150
                      RatioCase{100, 0, false, 1, 2, 3},  // one distance 0: ratio kept
                      RatioCase{0, 100, true, 1, 2, 3}));

TEST(SpeedRatioRule, EncodingIsExactlyTwoToTheTwentyFourMinusTheScaledRatio) {
    const SpeedRatio r = encodeSpeedRatio(1.0f);
    // 255 * 65536 + 255 * 256 + 106 = 16777066, which is 2^24 - 150.
    EXPECT_EQ((r.flag << 16) + (r.hi << 8) + r.lo, (1 << 24) - 150);
}

}  // namespace
