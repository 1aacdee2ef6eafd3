// A window far larger than any display, as a broken terminal or a fuzzer reports: the
// screen library is told no more than the console's bound, the console keeps sending the
// stop on F6 and ends on SIGTERM, and draws its screen again once the window is back.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

constexpr uint8_t DEV_STOP = 0x0B;
// The console's bound on what the library is told of the window.
constexpr int BOUND = 1000;

struct HugeSize {
    const char* name;
    int rows;
    int cols;
};

const HugeSize kSizes[] = {{"FiveThousand", 5000, 5000}, {"Largest", 65535, 65535}};

// The row and column of a cursor address "ROW;COLUMNH" at `at`, or zeros for another
// sequence.
std::pair<long, long> cursorAddress(const std::string& text, std::size_t at) {
    char* end = nullptr;
    const long row = std::strtol(text.c_str() + at, &end, 10);
    if (*end != ';') return {0, 0};
    const long column = std::strtol(end + 1, &end, 10);
    if (*end != 'H') return {0, 0};
    return {row, column};
}

class HugeWindow : public ControllerConsoleTest, public testing::WithParamInterface<HugeSize> {
protected:
    void SetUp() override { controller = startController(false); }

    // The window made huge, and the console's redraw for it read whole: its last row is the
    // bound's, and no cursor address in it lies beyond the bound.
    testing::AssertionResult drawnAtTheBound() {
        const std::size_t from = console->output().size();
        console->resizeWindowOnly(GetParam().rows, GetParam().cols);
        const std::string lastRow = "\x1b[" + std::to_string(BOUND) + ";";
        const auto deadline = std::chrono::steady_clock::now() + DEFAULT_BOUND;
        while (console->output().find(lastRow, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return testing::AssertionFailure() << "no redraw down to row " << BOUND << "\n"
                                                   << console->report();
            console->pump(Duration(100));
        }
        console->settle();
        const std::string& drawn = console->output();
        for (std::size_t at = drawn.find("\x1b[", from); at != std::string::npos;
             at = drawn.find("\x1b[", at + 2)) {
            const auto [row, column] = cursorAddress(drawn, at + 2);
            if (row > BOUND || column > BOUND)
                return testing::AssertionFailure()
                       << "drawn at row " << row << ", column " << column;
        }
        return testing::AssertionSuccess();
    }
};

TEST_P(HugeWindow, IsDrawnAtTheBoundAndKeepsF6AtTheTopLevel) {
    startAtTopLevel();
    ASSERT_TRUE(drawnAtTheBound());
    Bytes expected = received();
    expected.insert(expected.end(), 2, DEV_STOP);  // the filter and the dispatcher each send it
    console->press(Key::F6);
    EXPECT_TRUE(receivedExactly(expected));

    console->resize(25, 80);
    EXPECT_TRUE(console->waitUntil("the 80x25 screen", [](const Screen& s) {
        return s.rowContains(0, "Step motor control") && s.rowContains(24, "F10-Quit") &&
               s.rowContains(22, "Stepper Console");
    }));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
}

TEST_P(HugeWindow, IsDrawnAtTheBoundAndKeepsF6InADialog) {
    startAtTopLevel();
    ASSERT_TRUE(console->clickText("Config"));
    ASSERT_TRUE(console->waitForText("Programmable positions settings"));
    ASSERT_TRUE(console->clickText("Programmable positions settings"));
    ASSERT_TRUE(console->waitForText("Pos.X"));
    ASSERT_TRUE(drawnAtTheBound());
    Bytes expected = received();
    expected.push_back(DEV_STOP);
    console->press(Key::F6);
    EXPECT_TRUE(receivedExactly(expected));

    console->resize(25, 80);
    EXPECT_TRUE(console->waitUntil("the dialog at 80x25", [](const Screen& s) {
        return s.contains("Pos.X") && s.rowContains(24, "F10-Quit");
    }));
}

TEST_P(HugeWindow, EndsOnSigtermWhileItRedraws) {
    startAtTopLevel();
    const std::size_t before = console->output().size();
    console->resizeWindowOnly(GetParam().rows, GetParam().cols);
    const auto deadline = std::chrono::steady_clock::now() + DEFAULT_BOUND;
    while (console->output().size() == before && std::chrono::steady_clock::now() < deadline)
        console->pump(Duration(100));
    ASSERT_GT(console->output().size(), before) << "no redraw begun\n" << console->report();
    ASSERT_EQ(kill(console->pid(), SIGTERM), 0);
    EXPECT_TRUE(console->exitsWith(128 + SIGTERM));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HugeWindow, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<HugeSize>& size) {
                             return std::string(size.param.name);
                         });

}  // namespace
}  // namespace e2e
