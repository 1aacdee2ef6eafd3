/*
 * Runs each text through parseDecimal32 and parseDecimal16 and compares both results with the
 * numbers stored beside it. The cases fix one reading rule: leading blanks are skipped, one sign
 * may follow, digits count up to the first other character, and text without digits gives 0.
 * Numbers too large stop at the end of a symmetric range, so "-32768" reads as -32767 in 16 bits.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "data/decimal.h"

namespace {

struct DecimalCase {
    const char* text;
    int32_t as32;
    int16_t as16;
};

// GoogleTest finds this function by argument type and shows a failing case as its quoted text
// instead of raw bytes.
void PrintTo(const DecimalCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class DecimalReading : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalReading, FollowsTheOneRuleInBothWidths) {
    const DecimalCase& c = GetParam();
    EXPECT_EQ(parseDecimal32(c.text), c.as32) << '"' << c.text << '"';
    EXPECT_EQ(parseDecimal16(c.text), c.as16) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalReading,
    ::testing::Values(DecimalCase{" 12x", 12, 12}, DecimalCase{"-5", -5, -5}, DecimalCase{"", 0, 0},
                      DecimalCase{"abc", 0, 0}, DecimalCase{"+7", 7, 7},
                      DecimalCase{"  \t-40000", -40000, -32767},
                      DecimalCase{"- 5", 0, 0},  // the digits must follow the sign directly
                      DecimalCase{"+-5", 0, 0}, DecimalCase{"12 34", 12, 12},
                      DecimalCase{"0000000000000000000000042", 42, 42},
                      DecimalCase{"32767", 32767, 32767}, DecimalCase{"32768", 32768, 32767},
                      DecimalCase{"-32768", -32768, -32767},
                      DecimalCase{"2147483647", 2147483647, 32767},
                      DecimalCase{"2147483648", 2147483647, 32767},
                      DecimalCase{"99999999999999999999999999999999", 2147483647, 32767},
                      DecimalCase{"-99999999999999999999999999999999", -2147483647, -32767}));

}  // namespace
