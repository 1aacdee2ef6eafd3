// Only a press of the left button alone reaches the widgets, in every mouse encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/mouse_button_filter.h"

namespace {

using Encoding = MouseButtonFilter::Encoding;

// One report as the terminal sends it, and what pass() should return for it.
struct Report {
    std::string raw;
    bool passes;
};

// The order of the reports matters: one filter sees them all, and its answer can depend on the
// buttons pressed before.
struct Sequence {
    const char* name;
    Encoding encoding;
    std::vector<Report> reports;
};

// googletest finds this by overload and prints the name instead of the fields, whose strings hold
// escape bytes.
void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }

class MouseReports : public testing::TestWithParam<Sequence> {};

TEST_P(MouseReports, PassOnlyWhatTheLeftButtonAloneDoes) {
    // A new filter for each case, so no button stays down from the one before.
    MouseButtonFilter filter;
    int i = 0;
    for (const Report& report : GetParam().reports)
        EXPECT_EQ(filter.pass(GetParam().encoding, report.raw), report.passes) << "report " << i++;
}

// X11 reports carry the button code and position offset by 32; 3 is "released".
std::string x11(int code) { return std::string("\033[M") + char(32 + code) + "!!"; }

// In SGR reports `M` is a press and `m` a release, and a drag adds 32 to the button: 32 is left,
// 34 right. With the right button down, a left press is held back; once the right one is up, the
// left release and the next press pass. An X11 release names no button, so x11(3) passes after a
// left press and not after a right one. Urxvt offsets its code by 32, which makes 34 right, 35 a
// release and 32 left.
INSTANTIATE_TEST_SUITE_P(
    Filter, MouseReports,
    testing::Values(
        Sequence{"SgrLeftClick", Encoding::Sgr, {{"\033[<0;10;5M", true}, {"\033[<0;10;5m", true}}},
        Sequence{
            "SgrRightClick", Encoding::Sgr, {{"\033[<2;10;5M", false}, {"\033[<2;10;5m", false}}},
        Sequence{
            "SgrMiddleClick", Encoding::Sgr, {{"\033[<1;3;3M", false}, {"\033[<1;3;3m", false}}},
        Sequence{"SgrLeftWhileRightIsDown",
                 Encoding::Sgr,
                 {{"\033[<2;1;1M", false},
                  {"\033[<0;1;1M", false},
                  {"\033[<2;1;1m", false},
                  {"\033[<0;1;1m", true},
                  {"\033[<0;1;1M", true}}},
        Sequence{"SgrLeftDrag",
                 Encoding::Sgr,
                 {{"\033[<0;1;1M", true}, {"\033[<32;2;1M", true}, {"\033[<0;2;1m", true}}},
        Sequence{
            "SgrRightDrag", Encoding::Sgr, {{"\033[<2;1;1M", false}, {"\033[<34;2;1M", false}}},
        Sequence{"SgrWheel", Encoding::Sgr, {{"\033[<64;1;1M", true}, {"\033[<65;1;1M", true}}},
        Sequence{"X11LeftClick", Encoding::X11, {{x11(0), true}, {x11(3), true}}},
        Sequence{
            "X11RightClick", Encoding::X11, {{x11(2), false}, {x11(3), false}, {x11(0), true}}},
        Sequence{"UrxvtRightThenLeft",
                 Encoding::Urxvt,
                 {{"\033[34;5;5M", false}, {"\033[35;5;5M", false}, {"\033[32;5;5M", true}}},
        Sequence{"NotUnderstoodIsLeftAlone", Encoding::Sgr, {Report{"\033[<", true}}}),
    [](const testing::TestParamInfo<Sequence>& test) { return test.param.name; });

// Where a click lands and whether it is a left press or a release, in each encoding, and
// what is no whole report at all (F5 opens like an urxvt report).
struct Located {
    const char* name;
    std::string raw;
    // When false, the fields below are not compared.
    bool isReport;
    int x;
    int y;
    bool leftPress;
    bool release;
};

void PrintTo(const Located& l, std::ostream* out) { *out << l.name; }

class ReportPlaces : public testing::TestWithParam<Located> {};

TEST_P(ReportPlaces, GiveTheCellAndTheButton) {
    const Located& c = GetParam();
    const auto encoding = mouseEncodingOf(c.raw);
    // An assertion that ends the test on a mismatch, so the empty optional is not dereferenced
    // below.
    ASSERT_EQ(encoding.has_value(), c.isReport);
    // A key that was rightly told apart has no place or button to check.
    if (!encoding) return;
    const MouseReport report = parseMouseReport(*encoding, c.raw);
    EXPECT_EQ(report.x, c.x);
    EXPECT_EQ(report.y, c.y);
    // A drag with the left button held is not a press: code 32 in SGR gives false here.
    EXPECT_EQ(isLeftPress(report), c.leftPress);
    EXPECT_EQ(isRelease(*encoding, report), c.release);
}

// X11 offsets all three values by 32, so column 47 and row 25 travel as the bytes 79 and 57. Urxvt
// offsets only the button and writes the position in plain decimals. F5 opens with digits as an
// urxvt report does, but ends in `~` instead of `M`.
INSTANTIATE_TEST_SUITE_P(
    Filter, ReportPlaces,
    testing::Values(Located{"SgrPress", "\033[<0;47;25M", true, 47, 25, true, false},
                    Located{"SgrRelease", "\033[<0;47;25m", true, 47, 25, false, true},
                    Located{"SgrRightPress", "\033[<2;47;25M", true, 47, 25, false, false},
                    Located{"SgrLeftDrag", "\033[<32;47;25M", true, 47, 25, false, false},
                    Located{"X11Press",
                            std::string("\033[M") + char(32) + char(32 + 47) + char(32 + 25), true,
                            47, 25, true, false},
                    Located{"X11Release",
                            std::string("\033[M") + char(35) + char(32 + 47) + char(32 + 25), true,
                            47, 25, false, true},
                    Located{"UrxvtPress", "\033[32;47;25M", true, 47, 25, true, false},
                    Located{"UrxvtRelease", "\033[35;47;25M", true, 47, 25, false, true},
                    Located{"F5IsAKey", "\033[15~", false, 0, 0, false, false},
                    Located{"ShiftF5IsAKey", "\033[15;2~", false, 0, 0, false, false},
                    Located{"F6IsAKey", "\033[17~", false, 0, 0, false, false}),
    [](const testing::TestParamInfo<Located>& test) { return test.param.name; });

}  // namespace
