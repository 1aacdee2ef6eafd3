// What the benchmarks print of their runs: the least, the median and the greatest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/run_figures.h"

namespace {

// The runs handed to figuresText and the line expected back. The name also becomes the test's
// name, so it must be unique and made of letters, digits or underscores.
struct Runs {
    const char* name;
    std::vector<double> values;
    const char* unit;
    std::string text;  // as printed with one decimal
};

// Without this, googletest would show a failing case as raw bytes.
void PrintTo(const Runs& runs, std::ostream* out) { *out << runs.name; }

class FiguresOfRuns : public testing::TestWithParam<Runs> {};

TEST_P(FiguresOfRuns, GiveCountLeastMedianGreatest) {
    EXPECT_EQ(figuresText(GetParam().values, GetParam().unit), GetParam().text);
}

// Sorted, 8 1 2 3 is 1 2 3 8, so the median is (2 + 3) / 2 = 2.5. An empty unit also drops the
// space before it.
INSTANTIATE_TEST_SUITE_P(
    RunFigures, FiguresOfRuns,
    testing::Values(Runs{"OneRun", {4.0}, "ms", "n=1  min 4.0  median 4.0  max 4.0 ms"},
                    Runs{"OddCountInAnyOrder",
                         {9.0, 1.0, 5.0, 2.0, 7.0},
                         "ms",
                         "n=5  min 1.0  median 5.0  max 9.0 ms"},
                    Runs{"EvenCountTakesTheMiddleTwo",
                         {8.0, 1.0, 2.0, 3.0},
                         "",
                         "n=4  min 1.0  median 2.5  max 8.0"}),
    [](const testing::TestParamInfo<Runs>& test) { return test.param.name; });

}  // namespace
